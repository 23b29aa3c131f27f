#include "BackendRoundTrip.h"
#include "LibraryNotifications.h"
#include "LibraryTestFixture.h"
#include "LibraryWindowBindingsStub.h"
#include "SidebarModel.h"
#include "WarningGuard.h"

using namespace LibraryTest;

namespace {

const QString collectionsPath = QStringLiteral("/rest/v1/collections");
const QString itemsPath = QStringLiteral("/rest/v1/collection_items");

QJsonObject collectionRow(int n, int itemCount, const QJsonValue &cover = QJsonValue::Null)
{
    return {{"id", uuid(n)}, {"user_id", userA}, {"name", QStringLiteral("C%1").arg(n)}, {"item_count", itemCount},
            {"cover_sample", cover}};
}

Collection collection(int itemCount, const std::optional<QString> &coverPath)
{
    Collection c;
    c.id = QUuid(uuid(5));
    c.itemCount = itemCount;
    if (coverPath)
        c.coverSample = CollectionCoverSample{QUuid(uuid(50)), std::nullopt, coverPath};
    return c;
}

Sample design(bool favorite, bool archived)
{
    Sample s;
    s.id = QUuid::createUuid();
    s.name = QStringLiteral("Design");
    s.isFavorite = favorite;
    s.isArchived = archived;
    return s;
}

} // namespace

// The sidebar's counts, collection rows, upload title and selection through the window's
// bindings.
class TestSidebarModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void uploadRowTitle_data()
    {
        QTest::addColumn<bool>("idle");
        QTest::addColumn<QString>("project"); // "-": none open
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("title");
        QTest::newRow("a flow under way") << false << "Site" << "Brand" << "Continue upload";
        QTest::newRow("a project first") << true << "Site" << "Brand" << "Upload to Site";
        QTest::newRow("over a collection") << true << "-" << "Brand" << "Upload to Brand";
        QTest::newRow("a collection without a name") << true << "-" << "" << "Upload";
        QTest::newRow("nothing open") << true << "-" << "" << "Upload";
    }
    void uploadRowTitle()
    {
        QFETCH(bool, idle);
        QFETCH(QString, project);
        QFETCH(QString, collection);
        QFETCH(QString, title);
        QCOMPARE(SidebarModel::uploadRowTitle(idle, project == "-" ? QString() : project, collection), title);
    }

    void coverURL_data()
    {
        QTest::addColumn<int>("itemCount");
        QTest::addColumn<QString>("coverPath"); // "-": no cover
        QTest::addColumn<QString>("latestPath"); // "": none
        QTest::addColumn<QString>("url");
        QTest::newRow("no items, even with a cover") << 0 << "u/cover.png" << "" << "";
        QTest::newRow("the cover") << 3 << "u/cover.png" << "u/latest.png"
                                   << "https://db.test/storage/v1/object/public/screenshots/u/cover.png";
        QTest::newRow("the latest item without a cover") << 3 << "-" << "u/latest.png"
                                                         << "https://db.test/storage/v1/object/public/screenshots/u/latest.png";
        QTest::newRow("nothing known yet") << 3 << "-" << "" << "";
    }
    void coverURL()
    {
        QFETCH(int, itemCount);
        QFETCH(QString, coverPath);
        QFETCH(QString, latestPath);
        QFETCH(QString, url);
        const Collection c = collection(itemCount, coverPath == "-" ? std::nullopt : std::optional<QString>(coverPath));
        QHash<QUuid, QString> latest;
        if (!latestPath.isEmpty())
            latest.insert(c.id, latestPath);
        const std::optional<QUrl> found = SidebarModel::coverURL(c, latest, QUrl("https://db.test"));
        QCOMPARE(found ? found->toString() : QString(), url);
    }

    void showMore_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("collapsed");
        QTest::addColumn<bool>("hasMoreRow");
        QTest::newRow("eight") << 8 << 8 << false;
        QTest::newRow("nine") << 9 << 8 << true;
    }
    // Rows, "Show more" / "Show less", and the second request only for coverless collections
    // with items.
    void showMore()
    {
        QFETCH(int, count);
        QFETCH(int, collapsed);
        QFETCH(bool, hasMoreRow);
        Fixture f;
        CollectionService service(*f.client);
        QJsonArray rows;
        for (int i = 0; i < count; ++i)
            rows.append(collectionRow(i + 1, i % 3, i == 1 ? QJsonValue(QJsonObject{{"id", uuid(90)}, {"screenshot_path", "u/c.png"}})
                                                           : QJsonValue::Null));
        f.fake.on("GET", collectionsPath, ScriptedResponse::json(rows));
        f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{}));
        SidebarModel sidebar;
        sidebar.setNotifications(&f.notifications);
        sidebar.setCollectionService(&service);
        sidebar.loadCollections();
        QTRY_COMPARE(f.fake.requestsTo("GET", itemsPath).size(), 1);
        QCOMPARE(sidebar.visibleCollections().size(), collapsed);
        QCOMPARE(sidebar.hasMoreRow(), hasMoreRow);
        sidebar.toggleShowsAll();
        QCOMPARE(sidebar.visibleCollections().size(), count);
        // Items but no cover: every third collection has none, and the second has a cover.
        QStringList asked;
        for (int i = 0; i < count; ++i) {
            if (i % 3 != 0 && i != 1)
                asked.append(uuid(i + 1));
        }
        const RecordedRequest latest = f.fake.requestsTo("GET", itemsPath).first();
        QCOMPARE(latest.query.queryItemValue("collection_id", QUrl::FullyDecoded), "in.(" + asked.join(',') + ")");
    }

    // Only the newest collections load applies.
    void olderLoadDropped()
    {
        Fixture f;
        CollectionService service(*f.client);
        f.fake.enqueue("GET", collectionsPath, ScriptedResponse::held());
        f.fake.on("GET", collectionsPath, ScriptedResponse::json(QJsonArray{collectionRow(2, 0)}));
        SidebarModel sidebar;
        sidebar.setNotifications(&f.notifications);
        sidebar.setCollectionService(&service);
        sidebar.loadCollections();
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.notifications.post(LibraryNotifications::libraryCollectionsDidChange);
        QTRY_COMPARE(sidebar.collections().size(), 1);
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{collectionRow(1, 0), collectionRow(3, 0)}));
        QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
        QCOMPARE(sidebar.collections().size(), 1);
        QCOMPARE(sidebar.collections().first().id, QUuid(uuid(2)));
    }

    // The selection lives in the bindings; collection ids are compared as text.
    void selection()
    {
        LibraryWindowBindingsStub bindings;
        bindings.selectCase("library");
        SidebarModel sidebar;
        sidebar.setBindings(&bindings);
        QCOMPARE(sidebar.selectedRow(), SidebarModel::Row::AllSaves);
        sidebar.selectCollection(uuid(4).toLower());
        QCOMPARE(bindings.libraryTab(), LibraryTab::collections);
        QCOMPARE(bindings.selectedCollectionIDText(), uuid(4));
        QCOMPARE(sidebar.selectedRow(), SidebarModel::Row::Collection);
        QCOMPARE(sidebar.selectedCollectionRowID(), uuid(4));
        sidebar.selectTab("collections");
        QCOMPARE(bindings.selectedCollectionIDText(), QString());
        QCOMPARE(sidebar.selectedRow(), SidebarModel::Row::Collections);
        QCOMPARE(sidebar.selectedCollectionRowID(), QString());
        sidebar.selectCollection(uuid(5));
        sidebar.selectItem("favorites");
        QCOMPARE(sidebar.selectedRow(), SidebarModel::Row::Favorites);
        QCOMPARE(sidebar.selectedCollectionRowID(), QString()); // the collection is not shown
        QCOMPARE(bindings.libraryTab(), LibraryTab::collections); // the tab is left as it was
        bindings.selectCase("discover");
        QCOMPARE(sidebar.selectedRow(), SidebarModel::Row::None);
    }

    // Archiving a favourite moves one count from Favorites to Archived.
    void countsFollowTheLibrary()
    {
        LibraryStore store;
        Sample favorite = design(true, false);
        store.setSamples({favorite, design(false, false), design(false, true)});
        SidebarModel sidebar;
        sidebar.setNotifications(nullptr);
        sidebar.setLibraryStore(&store);
        QCOMPARE(sidebar.favoritesCount(), 1);
        QCOMPARE(sidebar.archivedCount(), 1);
        QCOMPARE(sidebar.allSavesCount(), 2);
        QSignalSpy counts(&sidebar, &SidebarModel::countsChanged);
        favorite.isArchived = true;
        store.upsertSample(favorite);
        QVERIFY(!counts.isEmpty());
        QCOMPARE(sidebar.favoritesCount(), 0);
        QCOMPARE(sidebar.archivedCount(), 2);
        QCOMPARE(sidebar.allSavesCount(), 1);
    }

    // The count matches the All Saves list: own designs not archived, and saves of others'
    // designs (a save of an own design counts once, even when that design is archived).
    void allSavesCountMatchesTheList()
    {
        Sample own = design(false, false);
        Sample archived = design(false, true);
        const QList<Sample> samples{own, archived, design(true, false)};
        SavedSample ofOwn;
        ofOwn.saveID = QUuid::createUuid();
        ofOwn.sampleID = own.id;
        SavedSample ofArchived = ofOwn;
        ofArchived.saveID = QUuid::createUuid();
        ofArchived.sampleID = archived.id;
        SavedSample ofOther = ofOwn;
        ofOther.saveID = QUuid::createUuid();
        ofOther.sampleID = QUuid::createUuid();
        const QList<SavedSample> saves{ofOwn, ofArchived, ofOther};
        const LibraryStore::AllSaves all = LibraryStore::allSaves(samples, saves);
        QCOMPARE(SidebarModel::allSavesCount(samples, saves), int(all.samples.size() + all.saves.size()));
        QCOMPARE(SidebarModel::allSavesCount(samples, saves), 4);
        QCOMPARE(SidebarModel::allSavesCount(samples, {}), 2);
    }
};

QTEST_MAIN(TestSidebarModel)
#include "tst_sidebarmodel.moc"
