#include "LibraryNotifications.h"
#include "LibraryTestFixture.h"
#include "SavedSamplesService.h"
#include "WarningGuard.h"

using namespace LibraryTest;

namespace {

const QString savesPath = QStringLiteral("/rest/v1/saves");
const QString saveColumns = QStringLiteral(
    "id,sample_id,created_at,samples(id,user_id,name,category_name,platform,platform_confidence,tokens_data,"
    "note,tags_raw,project_id,is_favorite,is_archived,is_public,screenshot_path,color_hexes,created_at,"
    "updated_at,profiles(username,display_name,avatar_path))");

// A save row n of design 100 + n, saved on day `day` of March 2025.
QJsonObject saveRow(int n, int day = 1)
{
    return {{"id", uuid(n)},
            {"sample_id", uuid(100 + n)},
            {"created_at", QStringLiteral("2025-03-%1T10:00:00.000Z").arg(day, 2, 10, QLatin1Char('0'))},
            {"samples", QJsonObject{{"id", uuid(100 + n)}, {"is_public", true}, {"name", QStringLiteral("D%1").arg(n)},
                                    {"category_name", "Cards"}}}};
}

QJsonArray saveRows(std::initializer_list<int> ns)
{
    QJsonArray out;
    for (int n : ns)
        out.append(saveRow(n));
    return out;
}

QList<QUuid> saveIDs(const SavedSamplesService &service)
{
    QList<QUuid> out;
    for (const SavedSample &save : service.savedSamples())
        out.append(save.saveID);
    return out;
}

} // namespace

class TestSavedSamplesService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void refreshReadsTheSavesNewestFirst()
    {
        Fixture f;
        f.fake.enqueue("GET", savesPath, ScriptedResponse::json(rows(500, [](int i) { return saveRow(i); })));
        f.fake.enqueue("GET", savesPath, ScriptedResponse::json(saveRows({600})));
        SavedSamplesService service(*f.client, f.notifications);
        QSignalSpy loading(&service, &SavedSamplesService::isLoadingChanged);
        await(service.refresh());
        QCOMPARE(service.savedSamples().size(), 501);
        QCOMPARE(loading.count(), 2); // on, then off
        QVERIFY(!service.isLoading());
        QVERIFY(service.hasLoadedCurrentAccount());
        QCOMPARE(service.loadedAccountID(), QUuid(userA));

        const QList<RecordedRequest> requests = f.tableRequests("saves");
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].queryItems(), (Items{{"select", saveColumns}, {"user_id", "eq." + userA},
                                                  {"order", "created_at.desc,id.asc"}, {"offset", "0"}, {"limit", "500"}}));
        QCOMPARE(requests[1].query.queryItemValue("offset"), "500");
    }

    void refreshBuildsEachSave()
    {
        Fixture f;
        QJsonObject full = saveRow(1, 5);
        full.insert("samples", QJsonObject{
            {"id", uuid(101)}, {"is_public", true}, {"name", "Card"}, {"category_name", "Cards"},
            {"platform", "iOS"}, {"screenshot_path", "u/101.png"}, {"tags_raw", "dark, neon ,"},
            {"note", "nice"}, {"color_hexes", QJsonArray{"#000000", "#FFFFFF"}},
            {"tokens_data", "not tokens"},
            {"profiles", QJsonObject{{"username", "ada"}, {"display_name", "Ada"}, {"avatar_path", "ada.png"}}}});
        QJsonObject bare = saveRow(2, 4);
        bare.insert("samples", QJsonObject{{"id", uuid(102)}, {"is_public", true}});
        QJsonObject gone = saveRow(3, 3);
        gone.insert("samples", QJsonValue::Null);
        f.fake.on("GET", savesPath, ScriptedResponse::json(QJsonArray{full, bare, gone}));

        SavedSamplesService service(*f.client, f.notifications);
        await(service.refresh());
        QCOMPARE(service.savedSamples().size(), 2); // the save of a deleted design is skipped
        const SavedSample &a = service.savedSamples()[0];
        QCOMPARE(a.saveID, QUuid(uuid(1)));
        QCOMPARE(a.sampleID, QUuid(uuid(101)));
        QCOMPARE(a.savedAt, QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC));
        QCOMPARE(a.name, "Card");
        QCOMPARE(a.categoryName, "Cards");
        QCOMPARE(a.platform, "iOS");
        QCOMPARE(a.tags, (QStringList{"dark", "neon"}));
        QCOMPARE(a.note, "nice");
        QCOMPARE(a.colorsHex, (QStringList{"#000000", "#FFFFFF"}));
        QVERIFY(!a.tokens); // undecodable tokens are absent
        QCOMPARE(a.screenshotURL, QUrl(f.fake.url().toString() + "/storage/v1/object/public/screenshots/u/101.png"));
        QCOMPARE(a.ownerUsername, "ada");
        QCOMPARE(a.ownerDisplayName, "Ada");
        QCOMPARE(a.ownerAvatarURL(f.fake.url()), QUrl(f.fake.url().toString() + "/storage/v1/object/public/avatars/ada.png"));

        const SavedSample &b = service.savedSamples()[1];
        QCOMPARE(b.name, "Untitled");
        QCOMPARE(b.categoryName, "Other");
        QVERIFY(!b.screenshotURL);
        QVERIFY(!b.ownerUsername);
        QVERIFY(b.tags.isEmpty());
    }

    void refreshFailureStaysInTheService()
    {
        Fixture f;
        f.fake.on("GET", savesPath, ScriptedResponse::json(saveRows({1})));
        SavedSamplesService service(*f.client, f.notifications);
        await(service.refresh());
        f.fake.on("GET", savesPath, ScriptedResponse::error(500, "XX000", "The database is asleep"));
        await(service.refresh());
        QCOMPARE(service.error(), "The database is asleep");
        QVERIFY(!service.isLoading());
        QCOMPARE(saveIDs(service), QList<QUuid>{QUuid(uuid(1))}); // the last good list stays

        f.fake.on("GET", savesPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"id", "not a uuid"}}}));
        await(service.refresh());
        QVERIFY(service.hasError());
        QVERIFY(!service.isLoading());

        f.fake.on("GET", savesPath, ScriptedResponse::json(saveRows({1})));
        await(service.refresh());
        QVERIFY(!service.error()); // a new load clears the old failure
    }

    void refreshSignedOutEmptiesWithoutRequest()
    {
        Fixture f(false);
        SavedSamplesService service(*f.client, f.notifications);
        await(service.refresh());
        QVERIFY(service.savedSamples().isEmpty());
        QVERIFY(!service.hasLoadedCurrentAccount());
        QVERIFY(!service.isLoading());
        QVERIFY(f.fake.requests().isEmpty());
    }

    void newSavesArePostedOncePerBaseline()
    {
        Fixture f;
        SavedSamplesService service(*f.client, f.notifications);
        const QString name = LibraryNotifications::didFetchNewCommunitySaves;
        f.fake.on("GET", savesPath, ScriptedResponse::json(saveRows({1, 2})));
        await(service.refresh());
        QCOMPARE(f.postCount(name), 0); // the first load only sets the baseline
        await(service.refresh());
        QCOMPARE(f.postCount(name), 0); // nothing new
        f.fake.on("GET", savesPath, ScriptedResponse::json(saveRows({1})));
        await(service.refresh());
        QCOMPARE(f.postCount(name), 0); // a removal is not news
        f.fake.on("GET", savesPath, ScriptedResponse::json(saveRows({1, 3, 4})));
        await(service.refresh());
        QCOMPARE(f.postCount(name), 1); // two new saves, one notification
        await(service.refresh());
        QCOMPARE(f.postCount(name), 1);

        // Another account's first load sets its own baseline.
        f.signInAs(userB);
        f.fake.on("GET", savesPath, ScriptedResponse::json(saveRows({7})));
        await(service.refresh());
        QCOMPARE(f.postCount(name), 1);
        QCOMPARE(service.loadedAccountID(), QUuid(userB));

        // After a reset the next load is a first load again.
        service.reset();
        f.fake.on("GET", savesPath, ScriptedResponse::json(saveRows({7, 8})));
        await(service.refresh());
        QCOMPARE(f.postCount(name), 1);
    }

    void resultOfPreviousAccountIsDropped()
    {
        Fixture f;
        f.fake.enqueue("GET", savesPath, ScriptedResponse::json(saveRows({1})));
        SavedSamplesService service(*f.client, f.notifications);
        await(service.refresh());
        QSignalSpy changed(&service, &SavedSamplesService::savedSamplesChanged);

        f.holdRequestsTo(savesPath);
        auto task = service.refresh();
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.signInAs(userB);
        QVERIFY(!service.hasLoadedCurrentAccount());
        f.fake.answerHeld(ScriptedResponse::json(saveRows({1, 2, 3})));
        await(std::move(task));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(saveIDs(service), QList<QUuid>{QUuid(uuid(1))});
        QCOMPARE(service.loadedAccountID(), QUuid(userA));
        QVERIFY(!service.isLoading());
        QCOMPARE(f.postCount(LibraryNotifications::didFetchNewCommunitySaves), 0);
    }

    void olderLoadIsOvertakenByNewer()
    {
        Fixture f;
        f.fake.setHandler([](const RecordedRequest &) -> std::optional<ScriptedResponse> { return std::nullopt; });
        SavedSamplesService service(*f.client, f.notifications);
        auto older = service.refresh();
        QTRY_COMPARE(f.fake.heldCount(), 1);
        auto newer = service.refresh();
        QTRY_COMPARE(f.fake.heldCount(), 2);
        f.fake.answerHeld(ScriptedResponse::json(saveRows({1})));
        await(std::move(older));
        QVERIFY(service.savedSamples().isEmpty());
        QVERIFY(service.isLoading()); // the newer load still runs
        f.fake.answerHeld(ScriptedResponse::json(saveRows({2})));
        await(std::move(newer));
        QCOMPARE(saveIDs(service), QList<QUuid>{QUuid(uuid(2))});
        QVERIFY(!service.isLoading());
    }

    void saveCountsAlreadySavedAsSuccess_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("stored") << 201 << QString() << true;
        QTest::newRow("already saved") << 409 << "23505" << true;
        QTest::newRow("refused") << 403 << "42501" << false;
    }
    void saveCountsAlreadySavedAsSuccess()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, succeeds);
        Fixture f;
        f.fake.on("POST", savesPath, code.isEmpty() ? ScriptedResponse::empty(status)
                                                     : ScriptedResponse::error(status, code, "no"));
        f.fake.on("GET", savesPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"sample_id", uuid(5)}},
                                                                      QJsonObject{{"sample_id", uuid(6)}}}));
        SavedSamplesService service(*f.client, f.notifications);
        const auto ids = await(service.save(QUuid(uuid(5))));
        QCOMPARE(ids.has_value(), succeeds);
        QCOMPARE(f.postCount(LibraryNotifications::didFetchNewCommunitySaves), succeeds ? 1 : 0);

        const RecordedRequest insert = f.fake.requestsTo("POST", savesPath).first();
        VORLA_COMPARE_JSON(insert.json(), (QJsonObject{{"user_id", userA}, {"sample_id", uuid(5)}}));
        QVERIFY(!insert.hasHeader("Prefer"));
        if (!succeeds) {
            QCOMPARE(ids.error().backendError()->code, code);
            QVERIFY(f.fake.requestsTo("GET", savesPath).isEmpty());
            return;
        }
        QCOMPARE(*ids, (QSet<QUuid>{QUuid(uuid(5)), QUuid(uuid(6))}));
        QCOMPARE(f.fake.requestsTo("GET", savesPath).first().queryItems(),
                 (Items{{"select", "sample_id"}, {"user_id", "eq." + userA}, {"order", "id.asc"},
                        {"offset", "0"}, {"limit", "500"}}));
    }

    void saveAfterAccountSwitchPostsNothing()
    {
        Fixture f;
        f.holdRequestsTo(savesPath);
        SavedSamplesService service(*f.client, f.notifications);
        auto task = service.save(QUuid(uuid(5)));
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.signInAs(userB);
        f.fake.answerHeld(ScriptedResponse::empty(201));
        const auto ids = await(std::move(task));
        QVERIFY(!ids);
        QVERIFY(ids.error().isCancelled());
        QCOMPARE(f.postCount(LibraryNotifications::didFetchNewCommunitySaves), 0);
    }

    void signedOutWritesAreCancelledWithoutRequest()
    {
        Fixture f(false);
        SavedSamplesService service(*f.client, f.notifications);
        const auto saved = await(service.save(QUuid(uuid(5))));
        QVERIFY(!saved && saved.error().isCancelled());
        const auto unsaved = await(service.unsave(QUuid(uuid(5))));
        QVERIFY(!unsaved && unsaved.error().isCancelled());
        const auto ids = await(service.fetchSavedSampleIDs());
        QVERIFY(!ids && ids.error().isCancelled());
        await(service.removeSave(SavedSample{.saveID = QUuid(uuid(1))}));
        QVERIFY(!service.error());
        QVERIFY(f.fake.requests().isEmpty());
    }

    void unsaveDeletesByDesign()
    {
        Fixture f;
        f.fake.on("GET", savesPath, ScriptedResponse::json(saveRows({1, 2})));
        SavedSamplesService service(*f.client, f.notifications);
        await(service.refresh());
        f.fake.on("DELETE", savesPath, ScriptedResponse::empty(204));
        QVERIFY(await(service.unsave(QUuid(uuid(101)))));
        QCOMPARE(saveIDs(service), QList<QUuid>{QUuid(uuid(2))});
        QCOMPARE(f.fake.requestsTo("DELETE", savesPath).first().queryItems(),
                 (Items{{"user_id", "eq." + userA}, {"sample_id", "eq." + uuid(101)}}));

        f.fake.on("DELETE", savesPath, ScriptedResponse::error(500, "XX000", "boom"));
        const auto failed = await(service.unsave(QUuid(uuid(102))));
        QVERIFY(!failed);
        QCOMPARE(failed.error().message(), "boom");
        QCOMPARE(saveIDs(service), QList<QUuid>{QUuid(uuid(2))});
    }

    void removeSaveDeletesBySaveAndReportsFailure()
    {
        Fixture f;
        f.fake.on("GET", savesPath, ScriptedResponse::json(saveRows({1, 2})));
        SavedSamplesService service(*f.client, f.notifications);
        await(service.refresh());
        const SavedSample first = service.savedSamples().first();

        f.fake.on("DELETE", savesPath, ScriptedResponse::error(500, "XX000", "boom"));
        await(service.removeSave(first));
        QCOMPARE(service.error(), QStringLiteral("Couldn’t remove this save. Please try again."));
        QCOMPARE(service.savedSampleCount(), 2);

        f.fake.on("DELETE", savesPath, ScriptedResponse::empty(204));
        await(service.removeSave(first));
        QCOMPARE(saveIDs(service), QList<QUuid>{QUuid(uuid(2))});
        QCOMPARE(f.fake.requestsTo("DELETE", savesPath).last().queryItems(),
                 (Items{{"id", "eq." + uuid(1)}, {"user_id", "eq." + userA}}));
    }

    void removeSaveAfterAccountSwitchLeavesServiceAlone()
    {
        Fixture f;
        f.fake.enqueue("GET", savesPath, ScriptedResponse::json(saveRows({1})));
        SavedSamplesService service(*f.client, f.notifications);
        await(service.refresh());
        f.holdRequestsTo(savesPath);
        auto task = service.removeSave(service.savedSamples().first());
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.signInAs(userB);
        f.fake.answerHeld(ScriptedResponse::error(500, "XX000", "boom"));
        await(std::move(task));
        QVERIFY(!service.error());
        QCOMPARE(service.savedSampleCount(), 1);
    }

    void resetEmptiesEverything()
    {
        Fixture f;
        f.fake.on("GET", savesPath, ScriptedResponse::json(saveRows({1})));
        SavedSamplesService service(*f.client, f.notifications);
        await(service.refresh());
        QSignalSpy loaded(&service, &SavedSamplesService::hasLoadedCurrentAccountChanged);
        service.reset();
        QVERIFY(service.savedSamples().isEmpty());
        QVERIFY(!service.loadedAccountID());
        QVERIFY(!service.hasLoadedCurrentAccount());
        QCOMPARE(loaded.count(), 1);
        QVERIFY(!service.isLoading());
        QVERIFY(!service.error());
    }
};

QTEST_GUILESS_MAIN(TestSavedSamplesService)
#include "tst_savedsamplesservice.moc"
