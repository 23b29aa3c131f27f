#include "VorlaHistory.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QTest>

namespace {

using Reference = VorlaInsights::Reference;
using Rows = VorlaHistory::Rows;

QDateTime at(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate);
}

QUuid uuid(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

DesignTokens coloured(const QString &hex)
{
    DesignTokens tokens;
    tokens.colors = {ColorToken(hex, QStringLiteral("accent"))};
    return tokens;
}

Reference reference(int n, const QString &name, const QString &date, bool favorite = false)
{
    Reference r;
    r.evidence = VorlaEvidence{uuid(n), name, QStringLiteral("u/%1.png").arg(n), std::nullopt};
    r.date = at(date);
    r.isFavorite = favorite;
    return r;
}

// A reference with tokens, so that it counts as analysed.
Reference analysed(int n, const QString &date, const QStringList &tags)
{
    Reference r = reference(n, QStringLiteral("Design %1").arg(n), date);
    r.tokens = coloured(QStringLiteral("#%1").arg(0x203040 + n * 0x050505, 6, 16, QLatin1Char('0')).toUpper());
    r.tags = tags;
    return r;
}

VorlaHistory::Design design(int n, std::optional<QString> name, std::optional<QString> username = QStringLiteral("ana"),
                            std::optional<QString> path = QStringLiteral("p.png"))
{
    VorlaHistory::Design d;
    d.id = uuid(n);
    d.name = std::move(name);
    d.screenshotPath = std::move(path);
    if (username)
        d.profiles = VorlaHistory::Owner{std::move(username)};
    return d;
}

VorlaHistory::Rating rating(const QString &date, qint64 value, std::optional<VorlaHistory::Design> rated = std::nullopt)
{
    VorlaHistory::Rating r;
    r.ratedAt = at(date);
    r.rating = value;
    r.design = std::move(rated);
    return r;
}

VorlaHistory::Rating snapshot(const QString &date, const QHash<QString, double> &dimensions, qint64 total)
{
    VorlaHistory::Rating r = rating(date, 0);
    r.snapshot = VorlaHistory::Snapshot{dimensions, total};
    return r;
}

VorlaHistory::NoteRow note(const QString &date, const QString &body, std::optional<VorlaHistory::Design> about = std::nullopt)
{
    return {at(date), body, std::move(about)};
}

VorlaHistory::VersionRow versionRow(int n, const QString &date, std::optional<QString> text = std::nullopt)
{
    VorlaHistory::VersionRow row;
    row.id = uuid(n);
    row.generatedAt = at(date);
    row.profileText = std::move(text);
    return row;
}

QStringList keysOf(const VorlaHistory::Assembly &assembly)
{
    QStringList keys;
    for (const VorlaHistory::Month &month : assembly.months)
        keys << month.key;
    return keys;
}

QStringList namesOf(const QList<VorlaEvidence> &designs)
{
    QStringList names;
    for (const VorlaEvidence &design : designs)
        names << design.name;
    return names;
}

const VorlaHistory::Month &only(const VorlaHistory::Assembly &assembly)
{
    Q_ASSERT(assembly.months.size() == 1);
    return assembly.months.first();
}

} // namespace

class TestHistoryMonths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void monthAndDayKeysAreUtc_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::newRow("UTC") << "2024-03-15T10:00:00Z" << "2024-03" << "2024-03-15";
        QTest::newRow("local evening, next UTC month") << "2024-03-31T23:30:00-02:00" << "2024-04" << "2024-04-01";
        QTest::newRow("local morning, previous UTC month") << "2024-04-01T00:30:00+05:00" << "2024-03" << "2024-03-31";
        QTest::newRow("early year") << "0987-01-02T00:00:00Z" << "0987-01" << "0987-01-02";
    }
    void monthAndDayKeysAreUtc()
    {
        QFETCH(QString, date);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QCOMPARE(VorlaHistory::monthKey(at(date)), month);
        QCOMPARE(VorlaHistory::dayKey(at(date)), day);
    }

    void monthLabel_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("key") << "2024-03" << "March 2024";
        QTest::newRow("one-digit month") << "2024-3" << "March 2024";
        QTest::newRow("empty pieces dropped") << "2024--12" << "December 2024";
        QTest::newRow("words dropped") << "x-2025-01" << "January 2025";
        QTest::newRow("month 13") << "2024-13" << "2024-13";
        QTest::newRow("one number") << "2024" << "2024";
        QTest::newRow("three numbers") << "2024-03-01" << "2024-03-01";
        QTest::newRow("nothing") << "" << "";
    }
    void monthLabel()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QCOMPARE(VorlaHistory::monthLabel(key), label);
    }

    void referenceKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        const QString id = "id:" + uuid(1).toString(QUuid::WithoutBraces).toUpper();
        QTest::newRow("a name") << "  Pricing Table\t" << "name:pricing table";
        QTest::newRow("blank") << " \t" << id;
        QTest::newRow("untitled") << "Untitled 3" << id;
        QTest::newRow("screenshot") << "Screenshot 2024-03-01" << id;
        QTest::newRow("screen shot") << "Screen Shot 2" << id;
        QTest::newRow("image") << "image (2)" << id;
        QTest::newRow("frame as a word") << "Frame 12" << id;
        QTest::newRow("framework") << "Framework docs" << "name:framework docs";
        QTest::newRow("camera file") << "IMG_2041" << id;
        QTest::newRow("img and digit") << "img4" << id;
        QTest::newRow("img without a digit") << "imgur gallery" << "name:imgur gallery";
        QTest::newRow("design") << "Designer portfolio" << id;
        QTest::newRow("placeholder later in the name") << "My untitled page" << "name:my untitled page";
    }
    void referenceKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(VorlaHistory::referenceKey(VorlaEvidence{uuid(1), name, std::nullopt, std::nullopt}), key);
    }

    void onlyActiveMonthsNewestFirst()
    {
        Rows rows;
        rows.versions = {versionRow(9, "2024-05-02T08:00:00Z", "You like calm.")};
        rows.ratings = QList<VorlaHistory::Rating>{rating("2024-01-20T10:00:00Z", 1)};
        rows.notes = QList<VorlaHistory::NoteRow>{note("2024-03-03T10:00:00Z", "Nice")};
        const auto assembly = VorlaHistory::buildMonths({reference(1, "Card", "2023-12-31T23:59:59Z")}, rows);
        QCOMPARE(keysOf(assembly), (QStringList{"2024-05", "2024-03", "2024-01", "2023-12"}));
        QCOMPARE(assembly.since, "December 2023");
        QCOMPARE(assembly.months.first().label, "May 2024");
        for (const VorlaHistory::Month &month : assembly.months)
            QVERIFY(month.detail);

        // A vector alone makes no month; nothing at all gives nothing.
        Rows vectorOnly;
        vectorOnly.vector = VorlaHistory::Vector{QHash<QString, double>{{"warm_cool", 0.5}}, at("2024-01-01T00:00:00Z")};
        const auto empty = VorlaHistory::buildMonths({}, vectorOnly);
        QVERIFY(empty.months.isEmpty());
        QVERIFY(!empty.since);
    }

    void quiet_data()
    {
        QTest::addColumn<int>("references");
        QTest::addColumn<int>("ratings");
        QTest::addColumn<QString>("noteBody");
        QTest::addColumn<bool>("version");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("one design, 4 ratings") << 1 << 4 << QString() << false << true;
        QTest::newRow("one design, 5 ratings") << 1 << 5 << QString() << false << false;
        QTest::newRow("two designs") << 2 << 0 << QString() << false << false;
        QTest::newRow("a blank note") << 0 << 1 << " \n " << false << false;
        QTest::newRow("a version") << 0 << 1 << QString() << true << false;
    }
    void quiet()
    {
        QFETCH(int, references);
        QFETCH(int, ratings);
        QFETCH(QString, noteBody);
        QFETCH(bool, version);
        QFETCH(bool, quiet);
        QList<Reference> refs;
        for (int i = 0; i < references; ++i)
            refs << reference(i + 1, QStringLiteral("Design %1").arg(i), "2024-02-10T10:00:00Z");
        Rows rows;
        rows.ratings = QList<VorlaHistory::Rating>();
        for (int i = 0; i < ratings; ++i)
            rows.ratings->append(rating("2024-02-11T10:00:00Z", i % 2 ? 1 : -1));
        if (!noteBody.isNull())
            rows.notes = QList<VorlaHistory::NoteRow>{note("2024-02-12T10:00:00Z", noteBody)};
        if (version)
            rows.versions = {versionRow(5, "2024-02-13T10:00:00Z")};

        const VorlaHistory::Month month = only(VorlaHistory::buildMonths(refs, rows));
        QCOMPARE(month.quiet, quiet);
        QCOMPARE(month.counts.notes, noteBody.isNull() ? 0 : 1);
        QVERIFY(month.detail->notes.isEmpty()); // a blank note is counted, never shown
    }

    void duplicateDesignsCountOnce()
    {
        const QList<Reference> refs{reference(1, "Untitled", "2024-02-01T10:00:00Z"),
                                    reference(2, "Untitled", "2024-02-02T10:00:00Z"),
                                    reference(3, "Pricing", "2024-02-03T10:00:00Z"),
                                    reference(4, "  pricing ", "2024-02-04T10:00:00Z"), Reference{}, Reference{}};
        QList<Reference> dated = refs;
        dated[4].date = dated[5].date = at("2024-02-05T10:00:00Z");
        const QList<Reference> unique = VorlaHistory::uniqueReferences(dated);
        QCOMPARE(unique.size(), 5); // both untitled, one pricing, both without evidence
        QCOMPARE(unique.at(2).evidence->id, uuid(3));
        QCOMPARE(only(VorlaHistory::buildMonths(dated, {})).counts.references, 5);
    }

    void evidenceAndLikedDesigns()
    {
        QList<Reference> refs{reference(1, "Old", "2024-02-01T10:00:00Z"),
                              reference(2, "Favourite", "2024-02-02T10:00:00Z", true),
                              reference(3, "Newest", "2024-02-20T10:00:00Z"),
                              reference(4, "Middle", "2024-02-10T10:00:00Z"),
                              reference(5, "Later", "2024-02-15T10:00:00Z"),
                              reference(6, "No screenshot", "2024-02-28T10:00:00Z")};
        refs[5].evidence->screenshotPath.reset();
        Rows rows;
        rows.ratings = QList<VorlaHistory::Rating>{
            rating("2024-02-03T10:00:00Z", 1, design(10, std::nullopt)),            // "Saved design"
            rating("2024-02-04T10:00:00Z", 1, design(11, std::nullopt)),            // same key: dropped
            rating("2024-02-05T10:00:00Z", 2, design(3, QStringLiteral("Newest"))), // already shown
            rating("2024-02-06T10:00:00Z", 2, design(12, QStringLiteral("Loved"))),
            rating("2024-02-07T10:00:00Z", 1, design(13, QStringLiteral("No owner"), std::nullopt)),
            rating("2024-02-08T10:00:00Z", 1, design(14, QStringLiteral("Unnamed owner"), std::nullopt, std::nullopt)),
            rating("2024-02-09T10:00:00Z", -1, design(15, QStringLiteral("Disliked"))),
            rating("2024-02-10T10:00:00Z", 1, design(16, QStringLiteral("Recent like"))),
        };
        const VorlaHistory::Month month = only(VorlaHistory::buildMonths(refs, rows));
        QCOMPARE(namesOf(month.detail->evidence), (QStringList{"Favourite", "Newest", "Later", "Middle"}));
        QCOMPARE(namesOf(month.detail->liked), (QStringList{"Loved", "Recent like", "Saved design"}));
        QCOMPARE(month.detail->liked.last().id, uuid(11)); // the newer of the two
        QCOMPARE(month.detail->liked.first().ownerUsername, "ana");
        QCOMPARE(month.counts.liked, 7);
        QCOMPARE(month.counts.swipes, 8);
    }

    void notesNewestFirstAtMostTwo()
    {
        Rows rows;
        rows.notes = QList<VorlaHistory::NoteRow>{
            note("2024-02-20T10:00:00Z", "  Tighter grid\n", design(1, QStringLiteral("Grid"))),
            note("2024-02-15T10:00:00Z", "\t"),
            note("2024-02-10T10:00:00Z", "More contrast", design(2, QStringLiteral("Hidden"), std::nullopt)),
            note("2024-02-05T10:00:00Z", "Oldest"),
        };
        const VorlaHistory::Month month = only(VorlaHistory::buildMonths({}, rows));
        QCOMPARE(month.counts.notes, 4);
        const QList<VorlaHistory::Note> notes = month.detail->notes;
        QCOMPARE(notes.size(), 2);
        QCOMPARE(notes.at(0).body, "Tighter grid");
        QCOMPARE(notes.at(0).at, at("2024-02-20T10:00:00Z"));
        QCOMPARE(notes.at(0).design->name, "Grid");
        QCOMPARE(notes.at(1).body, "More contrast");
        QVERIFY(!notes.at(1).design); // its owner has no username
        QVERIFY(!notes.at(0).id.isNull());
        QVERIFY(notes.at(0).id != notes.at(1).id);
    }

    void tagsComparedWithTheOlderActiveMonth()
    {
        // March and January are active; February is not, so January is March's older month.
        QList<Reference> refs;
        for (int i = 0; i < 4; ++i)
            refs << analysed(10 + i, "2024-03-05T10:00:00Z", {"calm", "dark-mode"});
        for (int i = 0; i < 4; ++i)
            refs << analysed(20 + i, "2024-01-05T10:00:00Z", {"Calm", "playful"});
        const auto assembly = VorlaHistory::buildMonths(refs, {});
        QCOMPARE(keysOf(assembly), (QStringList{"2024-03", "2024-01"}));
        const VorlaHistory::Detail &march = *assembly.months.at(0).detail;
        QCOMPARE(march.tags, (QStringList{"Calm", "Dark mode"}));
        QCOMPARE(march.added, QSet<QString>{"dark mode"});
        QCOMPARE(march.dropped, QStringList{"Playful"});
        QVERIFY(march.swatches.isEmpty()); // 4 analysed: no colours
        const VorlaHistory::Detail &january = *assembly.months.at(1).detail;
        QVERIFY(january.added.isEmpty() && january.dropped.isEmpty()); // the oldest month

        // With 3 analysed designs in the older month there is nothing to compare.
        refs.removeLast();
        const VorlaHistory::Detail fewer = *VorlaHistory::buildMonths(refs, {}).months.at(0).detail;
        QVERIFY(fewer.added.isEmpty());
        QVERIFY(fewer.dropped.isEmpty());
    }

    void swatchesFromFiveAnalysedDesigns()
    {
        QList<Reference> refs;
        for (int i = 0; i < 5; ++i)
            refs << analysed(i, "2024-03-05T10:00:00Z", {});
        const VorlaHistory::Detail detail = *only(VorlaHistory::buildMonths(refs, {})).detail;
        const VorlaInsights insights = VorlaInsights::build(refs);
        QStringList expected;
        for (const VorlaInsights::Swatch &swatch : insights.accents + insights.neutrals)
            expected << swatch.hex;
        QVERIFY(!expected.isEmpty());
        QCOMPARE(detail.swatches, expected.first(std::min<qsizetype>(8, expected.size())));
    }

    void spectrumMoves()
    {
        const QString detail = "minimal_maximal";
        const QString density = "sparse_dense";
        Rows rows;
        rows.ratings = QList<VorlaHistory::Rating>{
            snapshot("2024-03-25T10:00:00Z", {{detail, 0.9}}, 24), // too few ratings: no point
            snapshot("2024-03-20T18:00:00Z", {{detail, 0.1}, {density, -0.5}}, 40),
            snapshot("2024-03-20T09:00:00Z", {{detail, 0.5}}, 40), // same day, earlier: replaced
            snapshot("2024-03-05T10:00:00Z", {{detail, 0.3}, {density, 0.0}}, 30),
            snapshot("2024-01-10T10:00:00Z", {{detail, 0.0}, {density, -0.5}, {"warm_cool", 0.9}}, 30),
        };
        rows.vector = VorlaHistory::Vector{QHash<QString, double>{{detail, 0.15}}, at("2024-04-02T10:00:00Z")};
        const QList<Reference> april{reference(1, "April", "2024-04-03T10:00:00Z")};

        const VorlaHistory::SpectrumSeries series = VorlaHistory::spectrumSeries(*rows.ratings, rows.vector);
        QCOMPARE(series.value(detail).size(), 4);
        QCOMPARE(series.value(detail).at(2).value, 0.1);
        QCOMPARE(series.value("warm_cool").size(), 1);

        const auto assembly = VorlaHistory::buildMonths(april, rows);
        QCOMPARE(keysOf(assembly), (QStringList{"2024-04", "2024-03", "2024-01"}));
        // April ends where March did ("Slightly rich"); January has nothing earlier.
        QVERIFY(assembly.months.at(0).detail->moves.isEmpty());
        QVERIFY(assembly.months.at(2).detail->moves.isEmpty());
        // March: detail moved, density came back to where it was, warm/cool has one point.
        QCOMPARE(assembly.months.at(1).detail->moves,
                 (QList<VorlaHistory::Move>{{"Detail", "Balanced", "Slightly rich"}}));
    }

    void versions()
    {
        VorlaHistory::VersionRow structured = versionRow(1, "2024-02-20T10:00:00Z", "The user favors grids.");
        structured.structured = VorlaHistory::VersionRow::Structured{QString(), QStringLiteral("  Warmer now \n")};
        VorlaHistory::VersionRow parsed = versionRow(2, "2024-02-10T10:00:00Z",
                                                     "**The user prefers calm layouts.** They avoid clutter.");
        parsed.structured = VorlaHistory::VersionRow::Structured{std::nullopt, QStringLiteral(" \n ")};
        const VorlaHistory::VersionRow bare = versionRow(3, "2024-02-01T10:00:00Z");

        Rows rows;
        rows.versions = {structured, parsed, bare};
        rows.learnedFromIDs = {{uuid(2), {"f1", "missing", "f2"}}};
        rows.statements = {{"f1", "Fewer gradients"}, {"f2", "Bigger type"}};
        const QList<VorlaHistory::Version> versions = only(VorlaHistory::buildMonths({}, rows)).detail->versions;
        QCOMPARE(versions.size(), 3);
        QCOMPARE(versions.at(0).headline, QString()); // the stored headline, even empty
        QCOMPARE(versions.at(0).change, "Warmer now");
        QCOMPARE(versions.at(1).headline, "You prefer calm layouts.");
        QVERIFY(!versions.at(1).change);
        QCOMPARE(versions.at(1).learnedFrom, (QStringList{"Fewer gradients", "Bigger type"}));
        QCOMPARE(versions.at(2).headline, QString());
        QCOMPARE(versions.at(2).id, uuid(3));
        QCOMPARE(versions.at(2).generatedAt, at("2024-02-01T10:00:00Z"));
        QVERIFY(versions.at(2).learnedFrom.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHistoryMonths)
#include "tst_historymonths.moc"
