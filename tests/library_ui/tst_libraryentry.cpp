#include "LibraryEntry.h"
#include "LibraryUiFixtures.h"

#include <QScopeGuard>
#include <QTest>

using namespace LibraryUiFixtures;
using Order = SortOrder::Value;

namespace {

// "own|save : id prefix : name : seconds after the clock" -> an entry. The id ends in the
// item's position, so that ids differ only by their prefix where prefixes differ.
QList<LibraryEntry> entriesFrom(const QStringList &specs)
{
    QList<LibraryEntry> entries;
    for (int i = 0; i < specs.size(); ++i) {
        const QStringList parts = specs[i].split(u':');
        const QUuid id = uuid(i, parts[1]);
        const QDateTime date = at(parts[3].toLongLong());
        entries.append(parts[0] == u"own" ? LibraryEntry::owned(sample(id, parts[2], date))
                                          : LibraryEntry::saved(save(id, parts[2], date)));
    }
    return entries;
}

// Each entry as "own:<name>" or "save:<name>".
QStringList describe(const QList<LibraryEntry> &entries)
{
    QStringList out;
    for (const LibraryEntry &entry : entries)
        out.append((entry.isOwned() ? QStringLiteral("own:") : QStringLiteral("save:")) + entry.name());
    return out;
}

} // namespace

class TestLibraryEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void derivedValues()
    {
        Sample own = sample(uuid(1), QStringLiteral("Mine"), at(-60));
        SavedSample theirs = save(uuid(2), QStringLiteral("Theirs"), at(-120));
        const LibraryEntry owned = LibraryEntry::owned(own);
        const LibraryEntry saved = LibraryEntry::saved(theirs);
        QCOMPARE(owned.id(), own.id);
        QCOMPARE(owned.date(), own.createdAt);
        QCOMPARE(saved.id(), theirs.saveID); // the save's id, not the design's
        QVERIFY(saved.id() != theirs.sampleID);
        QCOMPARE(saved.date(), theirs.savedAt);
        QCOMPARE(saved.name(), "Theirs");

        // The own designs first, then the saves, each in the order given.
        const QList<LibraryEntry> all = LibraryEntry::entries({own, sample(uuid(3), "Second")}, {theirs});
        QCOMPARE(describe(all), (QStringList{"own:Mine", "own:Second", "save:Theirs"}));
    }

    void selection()
    {
        const LibraryEntry owned = LibraryEntry::owned(sample(uuid(1), "Mine"));
        const LibraryEntry saved = LibraryEntry::saved(save(uuid(1), "Theirs")); // the same id text

        QVERIFY(owned.isSelected({.sampleID = uuid(1), .bookmarkedID = std::nullopt}));
        QVERIFY(!owned.isSelected({.sampleID = std::nullopt, .bookmarkedID = uuid(1)}));
        QVERIFY(saved.isSelected({.sampleID = std::nullopt, .bookmarkedID = uuid(1)}));
        QVERIFY(!saved.isSelected({.sampleID = uuid(1), .bookmarkedID = std::nullopt}));
        QVERIFY(!saved.isSelected({}));

        // A click selects the entry's kind and clears the other.
        QCOMPARE(owned.selection(), (LibraryEntry::Selection{.sampleID = uuid(1), .bookmarkedID = std::nullopt}));
        QCOMPARE(saved.selection(), (LibraryEntry::Selection{.sampleID = std::nullopt, .bookmarkedID = uuid(1)}));
    }

    void entryOrder_data()
    {
        QTest::addColumn<QStringList>("specs");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");

        const QStringList tie{"own:b0000000:Own:0", "save:A0000000:Saved:0"};
        QTest::newRow("same date, newest: id text decides") << tie << int(Order::dateNewest)
                                                            << QStringList{"save:Saved", "own:Own"};
        QTest::newRow("same date, oldest: still ascending") << tie << int(Order::dateOldest)
                                                            << QStringList{"save:Saved", "own:Own"};
        const QStringList dated{"own:00000000:Old:-300", "save:00000000:New:-10", "own:00000000:Mid:-100"};
        QTest::newRow("newest first") << dated << int(Order::dateNewest)
                                      << QStringList{"save:New", "own:Mid", "own:Old"};
        QTest::newRow("oldest first") << dated << int(Order::dateOldest)
                                      << QStringList{"own:Old", "own:Mid", "save:New"};

        const QStringList numbered{"own:00000000:Item 10:0", "save:00000000:Item 2:0", "own:00000000:item 3:0"};
        QTest::newRow("A-Z: digits by value, case ignored") << numbered << int(Order::nameAZ)
                                                           << QStringList{"save:Item 2", "own:item 3", "own:Item 10"};
        QTest::newRow("Z-A") << numbered << int(Order::nameZA)
                             << QStringList{"own:Item 10", "own:item 3", "save:Item 2"};

        const QStringList sameName{"save:A0000000:Apple:0", "own:b0000000:Zebra:0", "own:c0000000:apple:0"};
        QTest::newRow("A-Z: equal names keep their order")
            << QStringList{"own:b0000000:apple:0", "save:A0000000:Apple:0"} << int(Order::nameAZ)
            << QStringList{"own:apple", "save:Apple"};
        QTest::newRow("Z-A: equal names keep their order")
            << sameName << int(Order::nameZA) << QStringList{"own:Zebra", "save:Apple", "own:apple"};
    }
    void entryOrder()
    {
        QFETCH(QStringList, specs);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        // A list of its own, and one that shares its items with the list it was copied from,
        // which stays as it was.
        QList<LibraryEntry> entries = entriesFrom(specs);
        const QList<LibraryEntry> original = entries;
        QList<LibraryEntry> shared = original;
        entries.detach();
        LibraryEntry::sort(entries, Order(order));
        LibraryEntry::sort(shared, Order(order));
        QCOMPARE(describe(entries), expected);
        QCOMPARE(describe(shared), expected);
        QCOMPARE(describe(original), describe(entriesFrom(specs)));
    }

    // The name order of All Saves is the same under the plain C locale (LANG=C.UTF-8) as under
    // a named one: case ignored, numbers by value.
    void entryNameOrderInEveryLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
    }
    void entryNameOrderInEveryLocale()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        QList<LibraryEntry> entries = entriesFrom({"own:00000000:Banana:0", "save:00000000:Item 10:0",
                                                   "own:00000000:Item 2:0", "save:00000000:apple:0"});
        LibraryEntry::sort(entries, Order::nameAZ);
        QCOMPARE(describe(entries), (QStringList{"save:apple", "own:Banana", "own:Item 2", "save:Item 10"}));
    }

    void sampleOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("ages"); // seconds before the clock
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("A-Z: digits as characters") << QStringList{"Item 2", "Item 10"} << QList<int>{0, 0}
                                                   << int(Order::nameAZ) << QStringList{"Item 10", "Item 2"};
        QTest::newRow("Z-A: digits as characters") << QStringList{"Item 10", "Item 2"} << QList<int>{0, 0}
                                                   << int(Order::nameZA) << QStringList{"Item 2", "Item 10"};
        QTest::newRow("A-Z: case tells names apart") << QStringList{"Apple", "apple", "Banana"} << QList<int>{0, 0, 0}
                                                     << int(Order::nameAZ) << QStringList{"apple", "Apple", "Banana"};
        QTest::newRow("newest first") << QStringList{"Old", "New", "Mid"} << QList<int>{300, 10, 100}
                                      << int(Order::dateNewest) << QStringList{"New", "Mid", "Old"};
        QTest::newRow("oldest first") << QStringList{"Old", "New", "Mid"} << QList<int>{300, 10, 100}
                                      << int(Order::dateOldest) << QStringList{"Old", "Mid", "New"};
        QTest::newRow("newest first, two pairs trade places") << QStringList{"B", "A", "D", "C"} << QList<int>{20, 10, 40, 30}
                                                              << int(Order::dateNewest) << QStringList{"A", "B", "C", "D"};
        const QStringList store{"First", "Second", "Third"};
        QTest::newRow("newest: equal dates keep the store's order") << store << QList<int>{5, 5, 5}
                                                                    << int(Order::dateNewest) << store;
        QTest::newRow("oldest: equal dates keep the store's order") << store << QList<int>{5, 5, 5}
                                                                    << int(Order::dateOldest) << store;
    }
    void sampleOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, ages);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        QList<Sample> samples;
        for (int i = 0; i < names.size(); ++i)
            samples.append(sample(uuid(names.size() - i), names[i], at(-ages[i]))); // ids against the order
        const auto namesOf = [](const QList<Sample> &list) {
            QStringList listed;
            for (const Sample &s : list)
                listed.append(s.name);
            return listed;
        };
        // A list of its own, and one that shares its items with the list it was copied from,
        // which stays as it was.
        const QList<Sample> original = samples;
        QList<Sample> shared = original;
        samples.detach();
        LibraryEntry::sortSamples(samples, Order(order));
        LibraryEntry::sortSamples(shared, Order(order));
        QCOMPARE(namesOf(samples), expected);
        QCOMPARE(namesOf(shared), expected);
        QCOMPARE(namesOf(original), names);
    }
};

QTEST_GUILESS_MAIN(TestLibraryEntry)
#include "tst_libraryentry.moc"
