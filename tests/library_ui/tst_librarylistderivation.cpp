#include "LibraryListDerivation.h"
#include "LibraryUiFixtures.h"
#include "PortfolioProject.h"

#include <QTest>

using namespace LibraryUiFixtures;
namespace D = LibraryListDerivation;
using Filter = D::SidebarFilter;

namespace {

Sample design(int n, const QString &name, const QString &category, qint64 age = 0)
{
    Sample s = sample(uuid(n), name, at(-age));
    s.categoryName = category;
    return s;
}

SavedSample saveOf(int n, const QString &name, const QString &category, qint64 age = 0)
{
    SavedSample s = save(uuid(n, u"BBBBBBBB"), name, at(-age));
    s.categoryName = category;
    return s;
}

QStringList names(const QList<Sample> &samples)
{
    QStringList out;
    for (const Sample &s : samples)
        out.append(s.name);
    return out;
}

QStringList names(const QList<LibraryEntry> &entries)
{
    QStringList out;
    for (const LibraryEntry &e : entries)
        out.append(e.name());
    return out;
}

// The library every table below reads: own designs in store order.
QList<Sample> library()
{
    Sample nav = design(1, "Tab bar", "Navigation", 100);
    Sample navLower = design(2, "Side menu", "navigation", 200);
    Sample favourite = design(3, "Pricing", "Cards", 300);
    favourite.isFavorite = true;
    favourite.note = QStringLiteral("Three tiers, monthly toggle");
    Sample archivedFavourite = design(4, "Old pricing", "Cards", 400);
    archivedFavourite.isFavorite = true;
    archivedFavourite.isArchived = true;
    Sample inProject = design(5, "Hero", "Layout", 500);
    inProject.projectID = uuid(900);
    inProject.tagsRaw = QStringLiteral("landing, dark mode,");
    Sample custom = design(6, "Receipt", "Checkout", 600);
    return {nav, navLower, favourite, archivedFavourite, inProject, custom};
}

PortfolioItem portfolioItem(int n, std::optional<QString> title, std::optional<QString> path = std::nullopt)
{
    PortfolioItem item;
    item.id = uuid(n);
    item.projectId = uuid(800);
    item.title = std::move(title);
    item.imagePath = std::move(path);
    return item;
}

} // namespace

class TestLibraryListDerivation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Name orders are the locale's: a real one, not C.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void selectionFilterKeepsTheNavigationItemsDesigns_data()
    {
        QTest::addColumn<QString>("caseName");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("expected");
        // Exact category text: "navigation" is not listed under Navigation.
        QTest::newRow("category") << "category" << "Navigation" << QStringList{"Tab bar"};
        QTest::newRow("custom category") << "customCategory" << "Checkout" << QStringList{"Receipt"};
        QTest::newRow("project") << "project" << uuid(900).toString() << QStringList{"Hero"};
        QTest::newRow("favourites skip archived") << "favorites" << "" << QStringList{"Pricing"};
        QTest::newRow("archived") << "archived" << "" << QStringList{"Old pricing"};
        QTest::newRow("saved lists none") << "saved" << "" << QStringList{};
        QTest::newRow("the hub lists none") << "library" << "" << QStringList{};
    }
    void selectionFilterKeepsTheNavigationItemsDesigns()
    {
        QFETCH(QString, caseName);
        QFETCH(QString, payload);
        QFETCH(QStringList, expected);
        const std::optional<QUuid> project = caseName == u"project" ? std::optional(QUuid(payload)) : std::nullopt;
        const Filter filter = Filter::from(caseName, payload, project);
        QCOMPARE(names(D::filteredSamples(library(), filter, {}, SortOrder::dateNewest)), expected);
    }

    // Each sidebar list searches in lower case, as All Saves does: "MAP" finds "map".
    void everyListSearchesInAnyCase_data()
    {
        QTest::addColumn<QString>("caseName");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("category") << "category" << "Navigation" << QStringList{"Street map"};
        QTest::newRow("project") << "project" << uuid(900).toString() << QStringList{"Street map"};
        QTest::newRow("favourites") << "favorites" << "" << QStringList{"Street map"};
        QTest::newRow("archived") << "archived" << "" << QStringList{"Old map"};
    }
    void everyListSearchesInAnyCase()
    {
        QFETCH(QString, caseName);
        QFETCH(QString, payload);
        QFETCH(QStringList, expected);
        Sample map = design(1, "Street map", "Navigation", 100);
        Sample tabs = design(2, "Tab bar", "Navigation", 200);
        for (Sample *s : {&map, &tabs}) {
            s->projectID = uuid(900);
            s->isFavorite = true;
        }
        Sample oldMap = design(3, "Old map", "Navigation", 300);
        Sample oldTabs = design(4, "Old tabs", "Navigation", 400);
        oldMap.isArchived = oldTabs.isArchived = true;
        const std::optional<QUuid> project = caseName == u"project" ? std::optional(QUuid(payload)) : std::nullopt;
        const Filter filter = Filter::from(caseName, payload, project);
        QCOMPARE(names(D::filteredSamples({map, tabs, oldMap, oldTabs}, filter, "MAP", SortOrder::dateNewest)),
                 expected);
    }

    void searchMatchesAnyFieldByLowerCaseSubstring_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ownNames");
        QTest::addColumn<QStringList>("saveNames");
        QTest::newRow("no text keeps all") << "" << QStringList{"Tab bar", "Side menu", "Pricing", "Hero", "Receipt"}
                                           << QStringList{"Player", "Map", "Wallet"};
        QTest::newRow("name, any case") << "PRIC" << QStringList{"Pricing"} << QStringList{};
        QTest::newRow("category") << "navig" << QStringList{"Tab bar", "Side menu"} << QStringList{};
        QTest::newRow("note") << "monthly" << QStringList{"Pricing"} << QStringList{"Map"};
        QTest::newRow("tag") << "dark mode" << QStringList{"Hero"} << QStringList{};
        QTest::newRow("owner, else username, else Unknown") << "unknown" << QStringList{} << QStringList{"Wallet"};
        QTest::newRow("owner username") << "ana" << QStringList{} << QStringList{"Player"};
        // One space is a real query, not trimmed away.
        QTest::newRow("one space") << " " << QStringList{"Tab bar", "Side menu", "Pricing", "Hero"}
                                   << QStringList{"Map", "Wallet"};
    }
    void searchMatchesAnyFieldByLowerCaseSubstring()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, ownNames);
        QFETCH(QStringList, saveNames);
        SavedSample player = saveOf(1, "Player", "Media", 10);
        player.ownerUsername = QStringLiteral("ana");
        SavedSample map = saveOf(2, "Map", "Maps", 20);
        map.ownerDisplayName = QStringLiteral("");
        map.ownerUsername = QStringLiteral("ignored");
        map.note = QStringLiteral("Monthly route");
        SavedSample wallet = saveOf(3, "Wallet", "Cards", 30);
        wallet.tags = {QStringLiteral("fin tech")};
        const D::AllSaves lists = D::allSavesLists(library(), {player, map, wallet}, std::nullopt, search);
        QCOMPARE(names(lists.ownSamples), ownNames);
        QStringList saves;
        for (const SavedSample &s : lists.savedSamples)
            saves.append(s.name);
        QCOMPARE(saves, saveNames);
    }

    void categoryChipFiltersByNormalisedName_data()
    {
        QTest::addColumn<std::optional<QString>>("filter");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{"Tabs", "Tab bar", "Side menu", "Pricing", "Hero", "Receipt"};
        QTest::newRow("none") << std::optional<QString>() << all;
        QTest::newRow("empty text filters nothing") << std::optional<QString>(QString()) << all;
        QTest::newRow("Navigation keeps both spellings") << std::optional<QString>("Navigation") << QStringList{"Tab bar", "Side menu"};
        QTest::newRow("navigation too") << std::optional<QString>("navigation") << QStringList{"Tab bar", "Side menu"};
        // "Checkout" is no canonical category: it and "Layout" normalise alike.
        QTest::newRow("unknown names fall to Layout") << std::optional<QString>("Checkout") << QStringList{"Hero", "Receipt"};
        QTest::newRow("saves too") << std::optional<QString>("tabs") << QStringList{"Tabs"};
    }
    void categoryChipFiltersByNormalisedName()
    {
        QFETCH(std::optional<QString>, filter);
        QFETCH(QStringList, expected);
        const D::AllSaves lists = D::allSavesLists(library(), {saveOf(1, "Tabs", "Tabs", 50)}, filter, {});
        QCOMPARE(names(D::allSavesEntries(lists, SortOrder::dateNewest)), expected);
    }

    void chipsAreRawDistinctNamesInPlainOrder()
    {
        QList<Sample> samples = library();
        samples.append(design(7, "Primary", "buttons"));
        samples.append(design(8, "Ghost", "Buttons"));
        // A save of the user's own design is hidden from All Saves but still names a chip.
        SavedSample ownSave = saveOf(1, "Tab bar", "Onboarding");
        ownSave.sampleID = samples.first().id;
        QVERIFY(D::allSavesLists(samples, {ownSave}, std::nullopt, {}).savedSamples.isEmpty());
        QCOMPARE(D::allSavesCategories(samples, {ownSave, saveOf(2, "Map", "Maps")}),
                 (QStringList{"Buttons", "Cards", "Checkout", "Layout", "Maps", "Navigation", "Onboarding", "buttons",
                              "navigation"}));
        // Either spelling's chip keeps the same designs.
        QCOMPARE(names(D::allSavesLists(samples, {}, QStringLiteral("buttons"), {}).ownSamples),
                 names(D::allSavesLists(samples, {}, QStringLiteral("Buttons"), {}).ownSamples));
    }

    void allSavesMergesAndSortsBothHalves_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        // Equal dates: by id text, ascending, in both date orders (own ids 0000…, saves BBBB…).
        QTest::newRow("newest") << int(SortOrder::dateNewest) << QStringList{"Item 9", "Item 10", "Saved 1", "older"};
        QTest::newRow("oldest") << int(SortOrder::dateOldest) << QStringList{"older", "Item 9", "Item 10", "Saved 1"};
        // Numeric and case-insensitive: 9 before 10.
        QTest::newRow("name A-Z") << int(SortOrder::nameAZ) << QStringList{"Item 9", "Item 10", "older", "Saved 1"};
        QTest::newRow("name Z-A") << int(SortOrder::nameZA) << QStringList{"Saved 1", "older", "Item 10", "Item 9"};
    }
    void allSavesMergesAndSortsBothHalves()
    {
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        const QList<Sample> own{design(1, "Item 9", "Cards", 60), design(2, "Item 10", "Cards", 60),
                                design(3, "older", "Cards", 3600)};
        const QList<SavedSample> saves{saveOf(1, "Saved 1", "Cards", 60)};
        const D::AllSaves lists = D::allSavesLists(own, saves, std::nullopt, {});
        QCOMPARE(names(D::allSavesEntries(lists, SortOrder::Value(order))), expected);
    }

    // The plain comparison of a category list puts 10 before 9; All Saves does the opposite.
    void categoryListsSortByPlainComparison()
    {
        const QList<Sample> own{design(1, "Item 9", "Cards", 10), design(2, "Item 10", "Cards", 20),
                                design(3, "item 1", "Cards", 30)};
        const Filter cards = Filter::from(u"category", QStringLiteral("Cards"), std::nullopt);
        QCOMPARE(names(D::filteredSamples(own, cards, {}, SortOrder::nameAZ)),
                 (QStringList{"item 1", "Item 10", "Item 9"}));
        QCOMPARE(names(D::filteredSamples(own, cards, {}, SortOrder::dateOldest)),
                 (QStringList{"item 1", "Item 10", "Item 9"}));
    }

    // The search compares plain ASCII in place and lowers any other text first: both must
    // answer as lowering the field would.
    void searchComparesLikeLoweredText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("query"); // as the user typed it
        QTest::addColumn<bool>("matches");

        QTest::newRow("ASCII, any case") << "Pricing CARD 12" << "card 1" << true;
        QTest::newRow("ASCII, no match") << "Pricing card" << "cardz" << false;
        QTest::newRow("accented capital in the name") << "CAFÉ MENU" << "café" << true;
        QTest::newRow("accented capital in the query") << "café menu" << "CAFÉ" << true;
        QTest::newRow("Kelvin sign lowers to k") << "\u212A-means" << "k-m" << true;
        QTest::newRow("long s does not lower to s") << "\u017Fettings" << "settings" << false;
        QTest::newRow("dotted capital I lowers to two characters") << "\u0130stanbul" << "i\u0307st" << true;
    }

    void searchComparesLikeLoweredText()
    {
        QFETCH(QString, name);
        QFETCH(QString, query);
        QFETCH(bool, matches);
        const Sample sample = design(1, name, "Cards");
        QCOMPARE(LibraryListDerivation::sampleMatches(sample, query.toLower()), matches);
        QCOMPARE(LibraryListDerivation::sampleMatches(sample, query.toLower()), name.toLower().contains(query.toLower()));
    }

    void portfolioListsFollowTheSearchAndTheOpenProject()
    {
        PortfolioProject brand{.id = uuid(800), .title = QStringLiteral("Brand refresh")};
        PortfolioItem described = portfolioItem(1, QStringLiteral("Logo"));
        described.description = QStringLiteral("Wordmark in two weights");
        brand.items = QList<PortfolioItem>{described, portfolioItem(2, std::nullopt)};
        const PortfolioProject empty{.id = uuid(801), .title = QStringLiteral("Empty")};
        const QList<PortfolioProject> projects{brand, empty};

        QCOMPARE(D::filteredPortfolioProjects(projects, QStringLiteral("BRAND")).size(), 1);
        QCOMPARE(D::filteredPortfolioProjects(projects, {}).size(), 2);
        QVERIFY(D::filteredPortfolioItems(projects, std::nullopt, {}).isEmpty());
        QVERIFY(D::filteredPortfolioItems(projects, uuid(999), {}).isEmpty());
        QVERIFY(D::filteredPortfolioItems(projects, uuid(801), {}).isEmpty());
        const QList<PortfolioLibraryItem> items = D::filteredPortfolioItems(projects, uuid(800), {});
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(1).title, QStringLiteral("Untitled"));
        const QList<PortfolioLibraryItem> found = D::filteredPortfolioItems(projects, uuid(800), QStringLiteral("weights"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().title, QStringLiteral("Logo"));
        // An item's category is its canonical name: "Layout" without one.
        QCOMPARE(D::filteredPortfolioItems(projects, uuid(800), QStringLiteral("layout")).size(), 2);
    }
};

QTEST_MAIN(TestLibraryListDerivation)
#include "tst_librarylistderivation.moc"
