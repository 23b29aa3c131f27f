#include "CollectionService.h"
#include "LibraryTestFixture.h"
#include "WarningGuard.h"

using namespace LibraryTest;

namespace {

const QString collectionsPath = QStringLiteral("/rest/v1/collections");
const QString itemsPath = QStringLiteral("/rest/v1/collection_items");
const QString collectionColumns = QStringLiteral("*,cover_sample:samples(id,screenshot_path,name)");

QJsonObject collectionRow(int n, const QString &owner = userA)
{
    return {{"id", uuid(n)}, {"user_id", owner}, {"name", QStringLiteral("C%1").arg(n)}};
}

QJsonObject itemRow(int n, const QJsonValue &sample)
{
    return {{"id", uuid(1000 + n)}, {"collection_id", uuid(1)}, {"sample_id", uuid(n)},
            {"position", n}, {"samples", sample}};
}

QJsonObject sampleRow(int n, const QString &name)
{
    QJsonObject row{{"id", uuid(n)}, {"is_public", true}};
    if (!name.isEmpty())
        row.insert("name", name);
    return row;
}

} // namespace

class TestCollectionService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void slugRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("slug");
        QTest::newRow("plain") << "Dark Mode" << "dark-mode";
        QTest::newRow("runs collapse") << "Cards  &  Lists!!" << "cards-lists";
        QTest::newRow("ends trimmed") << "  --Hello--  " << "hello";
        QTest::newRow("digits kept") << "Top 10 UIs" << "top-10-uis";
        QTest::newRow("accents are outside a-z") << "Café Ideas" << "caf-ideas";
        QTest::newRow("nothing left") << "!!!" << "collection";
        QTest::newRow("empty") << "" << "collection";
        QTest::newRow("non-latin only") << "日本" << "collection";
    }
    void slugRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, slug);
        QCOMPARE(CollectionService::slug(name), slug);
    }

    void signedOutShortcutsSendNothing()
    {
        Fixture f(false);
        CollectionService service(*f.client);
        const auto all = await(service.fetchAllCollections());
        QVERIFY(all && all->isEmpty());
        const auto containing = await(service.fetchCollectionIDsContainingSample(QUuid(uuid(1))));
        QVERIFY(containing && containing->isEmpty());

        const auto samples = await(service.fetchCollectionSamples(QUuid(uuid(1))));
        QVERIFY(!samples);
        QCOMPARE(samples.error().message(), "You must be signed in to manage collections.");
        const auto created = await(service.createCollection("Mine", true));
        QVERIFY(!created);
        QVERIFY(std::holds_alternative<CollectionError>(created.error().reason));
        QCOMPARE(created.error().message(), "You must be signed in to manage collections.");

        // Empty id lists need no request either, signed in or not.
        QVERIFY(await(service.addSampleToCollections(QUuid(uuid(1)), {})));
        const auto latest = await(service.fetchLatestScreenshotPaths({}));
        QVERIFY(latest && latest->isEmpty());
        QVERIFY(f.fake.requests().isEmpty());
    }

    void fetchAllCollectionsPagesInOrder()
    {
        Fixture f;
        f.fake.enqueue("GET", collectionsPath, ScriptedResponse::json(rows(500, [](int i) { return collectionRow(i); })));
        f.fake.enqueue("GET", collectionsPath, ScriptedResponse::json(rows(2, [](int i) { return collectionRow(500 + i); })));
        CollectionService service(*f.client);
        const auto all = await(service.fetchAllCollections());
        QVERIFY(all);
        QCOMPARE(all->size(), 502);
        QCOMPARE(all->first().id, QUuid(uuid(0)));
        QCOMPARE(all->last().id, QUuid(uuid(501)));

        const QList<RecordedRequest> requests = f.tableRequests("collections");
        QCOMPARE(requests.size(), 2);
        const Items first{{"select", collectionColumns}, {"user_id", "eq." + userA},
                          {"order", "updated_at.desc,id.asc"}, {"offset", "0"}, {"limit", "500"}};
        QCOMPARE(requests[0].queryItems(), first);
        Items second = first;
        second[3].second = "500";
        QCOMPARE(requests[1].queryItems(), second);
    }

    void fetchAllCollectionsStopsWhenAccountChanges()
    {
        Fixture f;
        f.holdRequestsTo(collectionsPath);
        CollectionService service(*f.client);
        QCoro::Task<CollectionService::Result<QList<Collection>>> task = service.fetchAllCollections();
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.signInAs(userB);
        f.fake.answerHeld(ScriptedResponse::json(rows(500, [](int i) { return collectionRow(i); })));
        const auto all = await(std::move(task));
        QVERIFY(!all);
        QVERIFY(all.error().isCancelled());
        QCOMPARE(f.tableRequests("collections").size(), 1); // no second page for the new account
    }

    void fetchCollectionReadsOneRow()
    {
        Fixture f;
        QJsonObject row = collectionRow(7);
        row.insert("cover_sample", QJsonObject{{"id", uuid(70)}, {"screenshot_path", "a/b.png"}, {"name", "Cover"}});
        f.fake.on("GET", collectionsPath, ScriptedResponse::json(row));
        CollectionService service(*f.client);
        const auto collection = await(service.fetchCollection(QUuid(uuid(7))));
        QVERIFY(collection);
        QCOMPARE(collection->name, "C7");
        QCOMPARE(collection->coverSample->screenshotPath, "a/b.png");
        const RecordedRequest r = f.tableRequests("collections").first();
        QCOMPARE(r.queryItems(), (Items{{"select", collectionColumns}, {"id", "eq." + uuid(7)}}));
        QCOMPARE(r.header("Accept"), QByteArray("application/vnd.pgrst.object+json"));

        f.fake.on("GET", collectionsPath, ScriptedResponse::error(406, "PGRST116", "0 rows"));
        const auto missing = await(service.fetchCollection(QUuid(uuid(8))));
        QVERIFY(!missing);
        QCOMPARE(missing.error().backendError()->code, "PGRST116");
    }

    void fetchCollectionSamplesCountsHiddenDesigns()
    {
        Fixture f;
        f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{
            itemRow(1, sampleRow(1, "First")), itemRow(2, QJsonValue::Null), itemRow(3, sampleRow(3, {}))}));
        CollectionService service(*f.client);
        const auto found = await(service.fetchCollectionSamples(QUuid(uuid(1))));
        QVERIFY(found);
        QCOMPARE(found->samples.size(), 2);
        QCOMPARE(found->samples[0].name, "First");
        QCOMPARE(found->samples[1].name, "Untitled");
        QCOMPARE(found->samples[1].categoryName, "Other");
        QCOMPARE(found->unavailableCount, 1);
        QCOMPARE(f.tableRequests("collection_items").first().queryItems(),
                 (Items{{"select", "id,collection_id,sample_id,position,added_at,samples(*)"},
                        {"collection_id", "eq." + uuid(1)}, {"order", "position.asc,id.asc"},
                        {"offset", "0"}, {"limit", "500"}}));
    }

    void fetchCollectionSamplesRefusesResultOfAnotherAccount()
    {
        Fixture f;
        f.holdRequestsTo(itemsPath);
        CollectionService service(*f.client);
        auto task = service.fetchCollectionSamples(QUuid(uuid(1)));
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.signOut();
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{itemRow(1, sampleRow(1, "First"))}));
        const auto found = await(std::move(task));
        QVERIFY(!found);
        QVERIFY(found.error().isCancelled());
    }

    void fetchCollectionSamplesFailsOnUndecodableDesign()
    {
        Fixture f;
        f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{itemRow(1, QJsonObject{{"id", uuid(1)}})}));
        CollectionService service(*f.client);
        const auto found = await(service.fetchCollectionSamples(QUuid(uuid(1))));
        QVERIFY(!found);
        QVERIFY(std::holds_alternative<DecodingError>(found.error().reason));
    }

    void previewPathsKeepItemOrderAndSkipMissing()
    {
        Fixture f;
        f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{
            QJsonObject{{"samples", QJsonObject{{"screenshot_path", "u/1.png"}}}},
            QJsonObject{{"samples", QJsonValue::Null}},
            QJsonObject{{"samples", QJsonObject{{"screenshot_path", QJsonValue::Null}}}},
            QJsonObject{{"samples", QJsonObject{{"screenshot_path", "u/4.png"}}}}}));
        CollectionService service(*f.client);
        const auto paths = await(service.fetchPreviewPaths(QUuid(uuid(9)), 4));
        QVERIFY(paths);
        QCOMPARE(*paths, (QStringList{"u/1.png", "u/4.png"}));
        QCOMPARE(f.tableRequests("collection_items").first().queryItems(),
                 (Items{{"select", "samples(screenshot_path)"}, {"collection_id", "eq." + uuid(9)},
                        {"order", "position.asc"}, {"limit", "4"}}));
    }

    void latestScreenshotPathsKeepNewestPerCollection()
    {
        Fixture f;
        const auto row = [](int collection, const QString &path) {
            return QJsonObject{{"collection_id", uuid(collection)}, {"samples", QJsonObject{{"screenshot_path", path}}}};
        };
        f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{
            row(1, "new-1.png"), row(2, "new-2.png"), row(1, "old-1.png")}));
        CollectionService service(*f.client);
        const auto latest = await(service.fetchLatestScreenshotPaths({QUuid(uuid(1)), QUuid(uuid(2)), QUuid(uuid(3))}));
        QVERIFY(latest);
        QCOMPARE(latest->size(), 2);
        QCOMPARE(latest->value(QUuid(uuid(1))), "new-1.png");
        QCOMPARE(latest->value(QUuid(uuid(2))), "new-2.png");
        QCOMPARE(f.tableRequests("collection_items").first().queryItems(),
                 (Items{{"select", "collection_id,samples!inner(screenshot_path)"},
                        {"collection_id", QStringLiteral("in.(%1,%2,%3)").arg(uuid(1), uuid(2), uuid(3))},
                        {"samples.screenshot_path", "not.is.null"},
                        {"order", "added_at.desc"}, {"limit", "500"}}));
    }

    void collectionIDsContainingSample()
    {
        Fixture f;
        f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{
            QJsonObject{{"collection_id", uuid(1)}}, QJsonObject{{"collection_id", uuid(2)}},
            QJsonObject{{"collection_id", uuid(1)}}}));
        CollectionService service(*f.client);
        const auto ids = await(service.fetchCollectionIDsContainingSample(QUuid(uuid(5))));
        QVERIFY(ids);
        QCOMPARE(*ids, (QSet<QUuid>{QUuid(uuid(1)), QUuid(uuid(2))}));
        QCOMPARE(f.tableRequests("collection_items").first().queryItems(),
                 (Items{{"select", "collection_id"}, {"sample_id", "eq." + uuid(5)}}));
    }

    void addSampleUpsertsIgnoringDuplicates()
    {
        Fixture f;
        f.fake.on("POST", itemsPath, ScriptedResponse::empty(201));
        CollectionService service(*f.client);
        QVERIFY(await(service.addSampleToCollections(QUuid(uuid(5)), {QUuid(uuid(1)), QUuid(uuid(2)), QUuid(uuid(1))})));
        const RecordedRequest r = f.tableRequests("collection_items").first();
        QCOMPARE(r.method, "POST");
        QCOMPARE(r.query.queryItemValue("on_conflict", QUrl::FullyDecoded), "collection_id,sample_id");
        QCOMPARE(r.header("Prefer"), QByteArray("resolution=ignore-duplicates"));
        VORLA_COMPARE_JSON(r.json(), (QJsonArray{QJsonObject{{"collection_id", uuid(1)}, {"sample_id", uuid(5)}},
                                                 QJsonObject{{"collection_id", uuid(2)}, {"sample_id", uuid(5)}}}));

        f.fake.on("POST", itemsPath, ScriptedResponse::error(403, "42501", "denied"));
        const auto refused = await(service.addSampleToCollections(QUuid(uuid(5)), {QUuid(uuid(1))}));
        QVERIFY(!refused);
        QCOMPARE(refused.error().message(), "denied");
    }

    void createCollectionInsertsAndReadsBack()
    {
        Fixture f;
        QJsonObject stored = collectionRow(4);
        stored.insert("name", "Dark Mode");
        stored.insert("slug", "dark-mode");
        stored.insert("is_public", true);
        f.fake.on("POST", collectionsPath, ScriptedResponse::json(QJsonArray{stored}, 201));
        CollectionService service(*f.client);
        const auto created = await(service.createCollection("Dark Mode", true));
        QVERIFY(created);
        QCOMPARE(created->slug, "dark-mode");
        QVERIFY(created->isPublic);
        const RecordedRequest r = f.tableRequests("collections").first();
        QCOMPARE(r.queryItems(), (Items{{"select", collectionColumns}}));
        QCOMPARE(r.header("Prefer"), QByteArray("return=representation"));
        VORLA_COMPARE_JSON(r.json(), (QJsonObject{{"user_id", userA}, {"name", "Dark Mode"},
                                                  {"slug", "dark-mode"}, {"is_public", true}}));

        // A name whose slug another collection holds: the backend refuses it (409), and the new
        // collection is made again with its own id and a slug of its own.
        f.fake.enqueue("POST", collectionsPath, ScriptedResponse::error(409, "23505", "duplicate key"));
        const auto second = await(service.createCollection("Dark mode", false));
        QVERIFY(second);
        const QList<RecordedRequest> tries = f.fake.requestsTo("POST", collectionsPath);
        QCOMPARE(tries.size(), 3);
        VORLA_COMPARE_JSON(tries[1].json(), (QJsonObject{{"user_id", userA}, {"name", "Dark mode"},
                                                          {"slug", "dark-mode"}, {"is_public", false}}));
        const QJsonObject retry = tries[2].json().toObject();
        const QUuid id(retry.value("id").toString());
        QVERIFY(!id.isNull());
        QCOMPARE(retry.value("slug").toString(), "dark-mode-" + id.toString(QUuid::WithoutBraces).left(8).toLower());
        QCOMPARE(CollectionService::uniqueSlug("Dark mode", id), retry.value("slug").toString());
        QCOMPARE(retry.value("name").toString(), "Dark mode");

        // Refused each time: after a few tries the unique violation is the error.
        f.fake.on("POST", collectionsPath, ScriptedResponse::error(409, "23505", "duplicate key"));
        const auto duplicate = await(service.createCollection("Dark mode", false));
        QVERIFY(!duplicate);
        QCOMPARE(duplicate.error().backendError()->code, "23505");
        QCOMPARE(f.fake.requestsTo("POST", collectionsPath).size(), 3 + 4);
    }

    void removeSampleDeletesTheMembership()
    {
        Fixture f;
        f.fake.on("DELETE", itemsPath, ScriptedResponse::empty(204));
        CollectionService service(*f.client);
        QVERIFY(await(service.removeSample(QUuid(uuid(5)), QUuid(uuid(1)))));
        const RecordedRequest r = f.tableRequests("collection_items").first();
        QCOMPARE(r.method, "DELETE");
        QCOMPARE(r.queryItems(), (Items{{"collection_id", "eq." + uuid(1)}, {"sample_id", "eq." + uuid(5)}}));

        f.fake.on("DELETE", itemsPath, ScriptedResponse::error(500, "XX000", "boom"));
        const auto failed = await(service.removeSample(QUuid(uuid(5)), QUuid(uuid(1))));
        QVERIFY(!failed);
        QCOMPARE(failed.error().backendError()->status, 500);
    }
};

QTEST_GUILESS_MAIN(TestCollectionService)
#include "tst_collectionservice.moc"
