#include "PendingWork.h"
#include "SyncTestFixture.h"

#include "AppInfo.h"
#include "LibraryNotifications.h"
#include "WarningGuard.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace SyncTest;

namespace {

QString rowId(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

QJsonArray sampleRows(int count, const QString &prefix = QStringLiteral("S"))
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        rows.append(QJsonObject{{"id", rowId(i)}, {"user_id", userA}, {"name", prefix + QString::number(i)},
                                {"category_name", "Cards"}, {"created_at", "2025-01-01T00:00:00.000Z"},
                                {"updated_at", "2025-01-01T00:00:00.000Z"}});
    }
    return rows;
}

QJsonArray page(const QJsonArray &rows, const RecordedRequest &r)
{
    const qint64 offset = r.query.queryItemValue("offset").toLongLong();
    const qint64 limit = r.query.hasQueryItem("limit") ? r.query.queryItemValue("limit").toLongLong() : rows.size();
    QJsonArray out;
    for (qint64 i = offset; i < qMin<qint64>(rows.size(), offset + limit); ++i)
        out.append(rows[int(i)]);
    return out;
}

// The backend of one account: its library rows and its "profiles" row.
struct Server
{
    QJsonArray samples;
    QJsonArray projects;
    QJsonArray profiles;
    QJsonValue includeAntiSlop = QJsonValue::Null;
    bool profileRowExists = true;
    bool antiSlopWriteFails = false;
    bool projectsFail = false;
    bool samplesCutShort = false; // the first samples page ends halfway, the connection closes
    std::optional<QByteArray> firstSamplesText; // the first samples page's body as sent, when set
    QStringList held; // paths whose requests stay open

    void install(FakeBackend &fake)
    {
        fake.setHandler([this](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (held.contains(r.path))
                return std::nullopt;
            if (r.path == "/rest/v1/samples") {
                ScriptedResponse answer = ScriptedResponse::json(page(samples, r));
                if (firstSamplesText && r.query.queryItemValue("offset") == "0")
                    answer.body = *firstSamplesText;
                if (samplesCutShort && r.query.queryItemValue("offset") == "0")
                    answer.cutShortAfter(answer.body.size() / 2);
                return answer;
            }
            if (r.path == "/rest/v1/projects") {
                if (projectsFail)
                    return ScriptedResponse::error(503, "", "The projects are resting.");
                return ScriptedResponse::json(page(projects, r));
            }
            if (r.path == "/rest/v1/vorla_profiles")
                return ScriptedResponse::json(page(profiles, r));
            if (r.path == "/rest/v1/profiles" && r.method == "GET") {
                return ScriptedResponse::json(profileRowExists ? QJsonArray{QJsonObject{{"include_anti_slop", includeAntiSlop}}}
                                                               : QJsonArray{});
            }
            if (r.path == "/rest/v1/profiles" && r.method == "PATCH") {
                if (antiSlopWriteFails)
                    return ScriptedResponse::error(503, "", "offline");
                includeAntiSlop = r.json().toObject().value("include_anti_slop");
                return ScriptedResponse::json(QJsonObject{{"id", userA}});
            }
            return ScriptedResponse::error(404, "", "no route");
        });
    }
};

int sampleRuns(const FakeBackend &fake)
{
    int runs = 0;
    for (const RecordedRequest &r : fake.requestsTo("GET", "/rest/v1/samples"))
        runs += r.query.queryItemValue("offset") == "0";
    return runs;
}

QList<RecordedRequest> antiSlopWrites(const FakeBackend &fake)
{
    return fake.requestsTo("PATCH", "/rest/v1/profiles");
}

bool waitUntilNotSyncing(const CloudSyncService &service)
{
    return QTest::qWaitFor([&] { return service.state().kind != CloudSyncState::syncing; }, 5000);
}

// A sync run against `server` fails with `message` and leaves a loaded library as it was.
void failedRunKeepsTheLibrary(Server &server, const QString &message)
{
    Fixture f;
    server.install(f.fake);
    const Sample kept{.id = QUuid::createUuid(), .name = "kept"};
    f.library.setSamples({kept});
    f.library.setHasCompletedInitialLoad(true);

    f.service->startSync(&f.library);
    QVERIFY(waitUntilNotSyncing(*f.service));
    QCOMPARE(f.library.samples(), QList<Sample>{kept});
    QCOMPARE(f.library.error(), message);
    QCOMPARE(f.service->state(), CloudSyncState::failed(message));
    QVERIFY(!f.service->lastSyncedAt());
}

QJsonObject parseFrame(const QString &frame)
{
    return QJsonDocument::fromJson(frame.toUtf8()).object();
}

QString frameText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

class TestSyncService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void runReadsEveryPage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("ranges");
        QTest::newRow("none") << 0 << QStringList{"0+500"};
        QTest::newRow("exactly 500") << 500 << QStringList{"0+500", "500+500"};
        QTest::newRow("1,234") << 1234 << QStringList{"0+500", "500+500", "1000+500"};
    }

    void runReadsEveryPage()
    {
        QFETCH(int, count);
        QFETCH(QStringList, ranges);
        Fixture f;
        Server server;
        server.samples = sampleRows(count);
        server.projects = QJsonArray{QJsonObject{{"id", rowId(7)}, {"user_id", userA}, {"name", "P"}}};
        server.profiles = QJsonArray{QJsonObject{{"id", rowId(9)}, {"user_id", userA}, {"profile_text", "Calm"}}};
        server.install(f.fake);
        f.library.setSamples({Sample{.id = QUuid::createUuid(), .name = "gone elsewhere"}});
        QSignalSpy refreshed(&f.notifications, &NotificationCenter::posted);
        QList<int> backfilled;
        f.service->setTokenBackfillStarter([&](const QList<Sample> &samples) { backfilled.append(samples.size()); });

        f.service->startSync(&f.library);
        QCOMPARE(f.service->state().kind, CloudSyncState::syncing);
        QVERIFY(f.library.isLoading());
        QVERIFY(waitUntilNotSyncing(*f.service));

        QStringList asked;
        for (const RecordedRequest &r : f.fake.requestsTo("GET", "/rest/v1/samples")) {
            asked.append(r.query.queryItemValue("offset") + "+" + r.query.queryItemValue("limit"));
            QCOMPARE(r.query.queryItemValue("select", QUrl::FullyDecoded),
                     "id,user_id,name,category_name,platform,platform_confidence,tokens_data,note,tags_raw,"
                     "project_id,is_favorite,is_archived,is_public,screenshot_path,color_hexes,created_at,updated_at");
            QCOMPARE(r.query.queryItemValue("user_id"), "eq." + userA);
            QCOMPARE(r.query.queryItemValue("order"), "id.asc.nullslast");
            QVERIFY(!r.hasHeader("Prefer"));
        }
        QCOMPARE(asked, ranges);
        const RecordedRequest projects = f.fake.requestsTo("GET", "/rest/v1/projects").first();
        QCOMPARE(projects.rawQuery, "select=*&user_id=eq." + userA + "&order=id.asc.nullslast&offset=0&limit=500");
        const RecordedRequest profile = f.fake.requestsTo("GET", "/rest/v1/vorla_profiles").first();
        QCOMPARE(profile.rawQuery, "select=*&user_id=eq." + userA + "&order=updated_at.desc.nullslast&limit=1");

        QCOMPARE(f.library.samples().size(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(f.library.samples().at(i).id, QUuid(rowId(i)));
        QCOMPARE(f.library.projects().size(), 1);
        QCOMPARE(f.library.vorlaProfile()->profileText, "Calm");
        QVERIFY(!f.library.isLoading());
        QVERIFY(f.library.hasCompletedInitialLoad());
        QCOMPARE(f.service->state().kind, CloudSyncState::idle);
        QCOMPARE(f.service->syncUIState().kind, CloudSyncUIState::idle);
        QCOMPARE(f.service->lastSyncedAt(), f.clock.now());
        QCOMPARE(refreshed.size(), 1);
        QCOMPARE(refreshed.first().first().toString(), LibraryNotifications::cloudLibraryDidRefresh);
        QCOMPARE(backfilled, QList<int>{count});
    }

    void failedRunKeepsTheLibraryAndReports()
    {
        Fixture f;
        Server server;
        server.samples = sampleRows(3);
        server.install(f.fake);
        f.library.setSamples({Sample{.id = QUuid::createUuid(), .name = "kept"}});
        f.library.setHasCompletedInitialLoad(true);
        f.library.setVorlaProfile(VorlaProfile{.id = QUuid::createUuid()});
        server.projectsFail = true;

        f.service->startSync(&f.library);
        QVERIFY(!f.library.isLoading()); // a loaded library refreshes without the indicator
        QVERIFY(waitUntilNotSyncing(*f.service));
        QCOMPARE(f.library.samples().size(), 1);
        QVERIFY(f.library.vorlaProfile());
        QCOMPARE(f.library.error(), QString("The projects are resting."));
        QCOMPARE(f.service->state(), CloudSyncState::failed("The projects are resting."));
        QCOMPARE(f.service->syncUIState(), CloudSyncUIState::failed("The projects are resting."));
        QVERIFY(!f.service->lastSyncedAt());
    }

    void runWithAPageCutShortKeepsTheLibrary()
    {
        Server server;
        server.samples = sampleRows(3);
        server.samplesCutShort = true;
        failedRunKeepsTheLibrary(server, "The connection to the server was lost.");
    }

    void unreadablePageKeepsTheLibrary_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const QString unreadable = "The server's answer could not be read.";
        QTest::newRow("not JSON") << QByteArray("{nope") << unreadable;
        QTest::newRow("empty") << QByteArray() << unreadable;
        QTest::newRow("a text") << QByteArray("\"rows\"") << unreadable;
        QTest::newRow("a row that is not JSON") << QByteArray("[{\"id\":\"a\"},{\"id\":tru}]") << unreadable;
        QTest::newRow("a row left open") << QByteArray("[{\"id\":\"a\"},{\"id\":\"b\"") << unreadable;
        QTest::newRow("a string left open") << QByteArray("[{\"id\":\"a}]") << unreadable;
        QTest::newRow("text after the rows") << QByteArray("[{\"id\":\"a\"}] x") << unreadable;
        QTest::newRow("a missing comma") << QByteArray("[{\"id\":\"a\"} {\"id\":\"b\"}]") << unreadable;
        QTest::newRow("a trailing comma") << QByteArray("[{\"id\":\"a\"},]") << unreadable;
    }

    void unreadablePageKeepsTheLibrary()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        Server server;
        server.samples = sampleRows(3);
        server.firstSamplesText = text;
        failedRunKeepsTheLibrary(server, message);
    }

    // Rows come as the server wrote them, with white space and a byte-order mark, in any order
    // of keys, with brackets and quotes inside their texts.
    void pageTextIsReadAsWritten_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("names");
        const QString a = rowId(1);
        const QString b = rowId(2);
        const QByteArray rowA = QString("{\"id\":\"%1\",\"user_id\":\"%2\",\"name\":\"a [\\\"}{\\\"]\",\"category_name\":\"Cards\"}")
                                    .arg(a, userA).toUtf8();
        const QByteArray rowB = QString("{\"category_name\":\"Cards\",\"name\":\"b\\\\\",\"user_id\":\"%2\",\"id\":\"%1\"}")
                                    .arg(b, userA).toUtf8();
        QTest::newRow("compact") << "[" + rowA + "," + rowB + "]" << QStringList{"a [\"}{\"]", "b\\"};
        QTest::newRow("white space") << " \r\n[\t" + rowA + " ,\n " + rowB + " ]\n " << QStringList{"a [\"}{\"]", "b\\"};
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF[" + rowA + "]" << QStringList{"a [\"}{\"]"};
        QTest::newRow("no rows") << QByteArray(" [ ] ") << QStringList{};
        QTest::newRow("an object") << QByteArray("{\"id\":\"x\"}") << QStringList{};
    }

    void pageTextIsReadAsWritten()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, names);
        Fixture f;
        Server server;
        server.firstSamplesText = text;
        server.install(f.fake);

        f.service->startSync(&f.library);
        QVERIFY(waitUntilNotSyncing(*f.service));
        QVERIFY(!f.library.error());
        QStringList read;
        for (const Sample &sample : f.library.samples())
            read.append(sample.name);
        QCOMPARE(read, names);
    }

    void runWithoutUserReportsSignIn()
    {
        Fixture f(false);
        Server server;
        server.install(f.fake);
        f.service->startSync(&f.library);
        QVERIFY(waitUntilNotSyncing(*f.service));
        QCOMPARE(f.library.error(), QString("Sign in to sync your library."));
        QCOMPARE(f.service->syncUIState(), CloudSyncUIState::failed("Sign in to sync your library."));
        QVERIFY(!f.library.hasCompletedInitialLoad());
        QVERIFY(f.fake.requests().isEmpty());
    }

    void staleRunsAreDropped_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("account switch") << "account";
        QTest::newRow("sync restarted") << "generation";
        QTest::newRow("forced refresh") << "forced";
    }

    void staleRunsAreDropped()
    {
        QFETCH(QString, change);
        Fixture f;
        Server server;
        server.samples = sampleRows(2);
        server.held = {"/rest/v1/samples"};
        server.install(f.fake);
        f.service->setLibraryStore(&f.library);
        QCoro::Task<> stale = f.service->performSync(); // a run nobody cancels
        QVERIFY(QTest::qWaitFor([&] { return f.fake.heldCount() == 1; }, 5000));

        if (change == "account")
            f.signInAs(userB);
        else if (change == "generation")
            f.service->startSync(&f.library);
        else
            f.service->refresh(true);
        QSignalSpy samplesChanged(&f.library, &LibraryStore::samplesChanged);
        f.fake.answerHeld(ScriptedResponse::json(sampleRows(2, "stale")));
        await(std::move(stale));
        QCOMPARE(samplesChanged.size(), 0);
        QVERIFY(!f.library.hasCompletedInitialLoad());
        QCOMPARE(f.service->state().kind, CloudSyncState::syncing); // the newer run sets the end state
        if (change == "account")
            return;

        QVERIFY(QTest::qWaitFor([&] { return f.fake.heldCount() == 1; }, 5000));
        f.fake.answerHeld(ScriptedResponse::json(sampleRows(1, "fresh")));
        QVERIFY(waitUntilNotSyncing(*f.service));
        QCOMPARE(f.library.samples().size(), 1);
        QCOMPARE(f.library.samples().first().name, "fresh0");
    }

    void unforcedRefreshesAreSpaced_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("4.9 s") << 4900 << false;
        QTest::newRow("5.0 s") << 5000 << true;
    }

    void unforcedRefreshesAreSpaced()
    {
        QFETCH(int, gapMs);
        QFETCH(bool, admitted);
        Fixture f;
        Server server;
        server.install(f.fake);
        f.service->startSync(&f.library);
        QVERIFY(waitUntilNotSyncing(*f.service));

        f.service->refresh(false);
        const QDateTime first = f.clock.now();
        QCOMPARE(f.service->lastAutomaticRefreshAt(), first);
        QVERIFY(waitUntilNotSyncing(*f.service));

        f.service->refresh(true); // forced: admitted, leaves the spacing alone
        QCOMPARE(f.service->lastAutomaticRefreshAt(), first);
        QVERIFY(waitUntilNotSyncing(*f.service));

        f.clock.advance(gapMs);
        const TaskHandle before = f.service->syncTask();
        f.service->refresh(false);
        QCOMPARE(!(f.service->syncTask() == before), admitted);
        QCOMPARE(f.service->lastAutomaticRefreshAt(), admitted ? f.clock.now() : first);
        QVERIFY(waitUntilNotSyncing(*f.service));
        QCOMPARE(sampleRuns(f.fake), admitted ? 4 : 3);
    }

    void unforcedRefreshWaitsForARunningSync()
    {
        Fixture f;
        Server server;
        server.held = {"/rest/v1/samples"};
        server.install(f.fake);
        f.service->startSync(&f.library);
        const TaskHandle running = f.service->syncTask();
        f.service->refresh(false);
        QVERIFY(f.service->syncTask() == running);
        QVERIFY(!f.service->lastAutomaticRefreshAt());
        f.service->refresh(true);
        QVERIFY(!(f.service->syncTask() == running));
        QVERIFY(running.isCancelled());
        f.service->stopSync();
        f.service->refresh(true);
        QVERIFY(!f.service->syncTask().isValid());
    }

    void realtimeChangesAreDebouncedIntoOneRefresh()
    {
        Fixture f;
        Server server;
        server.install(f.fake);
        f.service->startSync(&f.library);
        QVERIFY(waitUntilNotSyncing(*f.service));
        QVERIFY(f.fake.waitForWebSockets(1));
        QVERIFY(QTest::qWaitFor([&] { return !f.fake.receivedFrames(0).isEmpty(); }, 5000));

        const QJsonObject join = parseFrame(f.fake.receivedFrames(0).first());
        const QString topic = "realtime:user-data-1A2B3C4D";
        QCOMPARE(join["topic"].toString(), topic);
        QCOMPARE(join["event"].toString(), "phx_join");
        QJsonArray expected;
        for (const char *table : {"samples", "vorla_profiles", "projects", "saves", "collections",
                                  "portfolio_projects", "portfolio_items"}) {
            expected.append(QJsonObject{{"event", "*"}, {"schema", "public"}, {"table", table},
                                        {"filter", "user_id=eq." + userA}});
        }
        VORLA_COMPARE_JSON(join["payload"]["config"]["postgres_changes"], expected);

        QJsonArray withIds;
        for (int i = 0; i < expected.size(); ++i) {
            QJsonObject entry = expected[i].toObject();
            entry.insert("id", 100 + i);
            withIds.append(entry);
        }
        f.fake.sendFrame(0, frameText({{"topic", topic}, {"event", "phx_reply"}, {"ref", join["ref"]},
                                       {"join_ref", join["ref"]},
                                       {"payload", QJsonObject{{"status", "ok"},
                                                               {"response", QJsonObject{{"postgres_changes", withIds}}}}}}));
        QVERIFY(QTest::qWaitFor([&] { return f.client->realtime()->channels().first()->isJoined(); }, 5000));

        const int before = sampleRuns(f.fake);
        QSignalSpy changes(f.client->realtime()->channels().first(), &RealtimeChannel::changeReceived);
        for (int i = 0; i < 10; ++i) {
            if (i > 0)
                f.clock.advance(500);
            const int id = 100 + (i % 7);
            f.fake.sendFrame(0, frameText({{"topic", topic}, {"event", "postgres_changes"}, {"ref", QJsonValue::Null},
                                           {"payload", QJsonObject{{"ids", QJsonArray{id}},
                                                                   {"data", QJsonObject{{"type", "UPDATE"},
                                                                                        {"schema", "public"},
                                                                                        {"table", "samples"}}}}}}));
            QVERIFY(QTest::qWaitFor([&] { return changes.size() == i + 1; }, 5000));
        }
        f.clock.advance(1999);
        QCOMPARE(sampleRuns(f.fake), before);
        QVERIFY(!f.service->lastAutomaticRefreshAt());
        f.clock.advance(1);
        QCOMPARE(f.service->lastAutomaticRefreshAt(), f.clock.now());
        QVERIFY(waitUntilNotSyncing(*f.service));
        QCOMPARE(sampleRuns(f.fake), before + 1);
    }

    void noUserNoChannel()
    {
        Fixture f(false);
        Server server;
        server.install(f.fake);
        f.service->startSync(&f.library);
        QVERIFY(waitUntilNotSyncing(*f.service));
        QVERIFY(f.client->realtime()->channels().isEmpty());
    }

    void periodicRunsEveryMinuteUntilTheAccountIsGone()
    {
        Fixture f;
        Server server;
        server.install(f.fake);
        f.service->startSync(&f.library);
        QVERIFY(waitUntilNotSyncing(*f.service));
        QCOMPARE(sampleRuns(f.fake), 1);

        f.clock.advance(59'999);
        QCOMPARE(sampleRuns(f.fake), 1);
        f.clock.advance(1);
        QVERIFY(QTest::qWaitFor([&] { return sampleRuns(f.fake) == 2; }, 5000));
        QVERIFY(waitUntilNotSyncing(*f.service));

        f.clock.suspend(60'000); // the loop's clock keeps counting while the computer sleeps
        QVERIFY(QTest::qWaitFor([&] { return sampleRuns(f.fake) == 3; }, 5000));
        QVERIFY(waitUntilNotSyncing(*f.service));

        f.signOut();
        await(f.service->refreshAccountState());
        QVERIFY(!f.service->accountPresent());
        QCOMPARE(f.service->state().kind, CloudSyncState::disabled);
        f.service->refresh(true);
        f.clock.advance(120'000);
        ManualClock::flush();
        QCOMPARE(sampleRuns(f.fake), 3);
    }

    void accountReturningRestartsSync()
    {
        Fixture f;
        Server server;
        server.install(f.fake);
        f.service->startSync(&f.library);
        QVERIFY(waitUntilNotSyncing(*f.service));

        await(f.service->refreshAccountState()); // already present: no restart
        QCOMPARE(sampleRuns(f.fake), 1);

        f.signOut();
        await(f.service->refreshAccountState());
        const QUuid generation = f.service->syncGeneration();
        f.signInAs(userA);
        await(f.service->refreshAccountState());
        QVERIFY(f.service->accountPresent());
        QVERIFY(f.service->syncGeneration() != generation);
        QVERIFY(waitUntilNotSyncing(*f.service));
        QCOMPARE(sampleRuns(f.fake), 2);
        QCOMPARE(f.monitors.size(), 1); // a second start keeps the monitor
    }

    void stopSyncStopsEverything()
    {
        Fixture f;
        Server server;
        server.install(f.fake);
        f.service->startSync(&f.library);
        QVERIFY(waitUntilNotSyncing(*f.service));
        QVERIFY(f.fake.waitForWebSockets(1));
        QVERIFY(QTest::qWaitFor([&] { return !f.fake.receivedFrames(0).isEmpty(); }, 5000));
        f.service->pushAntiSlopPreference(true);
        const std::optional<QUuid> gate = f.service->beginProfileGeneration();
        QVERIFY(gate);

        f.service->stopSync();
        QCOMPARE(f.service->state().kind, CloudSyncState::disabled);
        QVERIFY(!f.service->isGeneratingProfile());
        QVERIFY(!f.service->libraryStore());
        QVERIFY(!f.service->lastSyncedAt());
        QVERIFY(f.monitors.first().isNull());
        QVERIFY(QTest::qWaitFor([&] {
            for (const QString &frame : f.fake.receivedFrames(0))
                if (parseFrame(frame)["event"] == "phx_leave")
                    return true;
            return false;
        }, 5000));
        const qsizetype requests = f.fake.requests().size();
        f.clock.advance(120'000);
        ManualClock::flush();
        QCOMPARE(f.fake.requests().size(), requests); // no periodic run, no anti-slop write
        QVERIFY(f.defaults.contains(CloudSyncService::pendingAntiSlopKey(QUuid(userA))));
        QCOMPARE(f.clock.pendingSleeps(), 0);
    }

    void destroyingTheServiceStopsItsTasks()
    {
        Fixture f;
        Server server;
        server.held = {"/rest/v1/samples"};
        server.install(f.fake);
        f.service->startSync(&f.library);
        f.service->pushAntiSlopPreference(true);
        QVERIFY(QTest::qWaitFor([&] { return f.fake.heldCount() == 1; }, 5000));
        f.service.reset();
        ManualClock::flush();
        QCOMPARE(f.clock.pendingSleeps(), 0);
        const qsizetype requests = f.fake.requests().size();
        f.fake.answerHeld(ScriptedResponse::json(sampleRows(3)));
        f.clock.advance(120'000);
        ManualClock::flush();
        QCOMPARE(f.fake.requests().size(), requests);
        QVERIFY(f.library.samples().isEmpty());
    }

    void reachabilityRegainedRefreshesAndRetries()
    {
        Fixture f;
        Server server;
        server.install(f.fake);
        f.defaults.setBool(CloudSyncService::pendingAntiSlopKey(QUuid(userA)), true);
        f.service->startSync(&f.library);
        QVERIFY(waitUntilNotSyncing(*f.service));
        QCOMPARE(f.monitors.size(), 1);
        QVERIFY(f.monitors.first()->started);
        FakeNetworkPathMonitor *monitor = f.monitors.first();

        monitor->report(true); // already reachable: nothing
        PendingWork::finish();
        QVERIFY(!f.service->lastAutomaticRefreshAt());
        monitor->report(false);
        QVERIFY(QTest::qWaitFor([&] { return !f.service->isNetworkReachable(); }, 5000));
        monitor->report(true);
        QVERIFY(QTest::qWaitFor([&] { return f.service->isNetworkReachable(); }, 5000));
        QCOMPARE(f.service->lastAutomaticRefreshAt(), f.clock.now());
        QVERIFY(waitUntilNotSyncing(*f.service));
        QCOMPARE(sampleRuns(f.fake), 2);
        f.clock.advance(500);
        QVERIFY(QTest::qWaitFor([&] { return antiSlopWrites(f.fake).size() == 1; }, 5000));
    }

    void antiSlopReconciliation_data()
    {
        QTest::addColumn<QJsonValue>("account"); // Undefined: no row
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("reconciled");
        QTest::addColumn<QVariant>("pushed"); // invalid: no write
        QTest::addColumn<bool>("localAfter");

        QTest::newRow("no row") << QJsonValue(QJsonValue::Undefined) << false << false << QVariant(false) << false;
        QTest::newRow("null column") << QJsonValue(QJsonValue::Null) << true << true << QVariant(true) << true;
        QTest::newRow("first reconciliation keeps the switch on") << QJsonValue(false) << true << false << QVariant(true) << true;
        QTest::newRow("later, the account turns it off") << QJsonValue(false) << true << true << QVariant() << false;
        QTest::newRow("account on") << QJsonValue(true) << false << false << QVariant() << true;
        QTest::newRow("equal") << QJsonValue(true) << true << true << QVariant() << true;
    }

    void antiSlopReconciliation()
    {
        QFETCH(QJsonValue, account);
        QFETCH(bool, local);
        QFETCH(bool, reconciled);
        QFETCH(QVariant, pushed);
        QFETCH(bool, localAfter);
        Fixture f;
        Server server;
        server.profileRowExists = !account.isUndefined();
        server.includeAntiSlop = account.isUndefined() ? QJsonValue(QJsonValue::Null) : account;
        server.install(f.fake);
        f.defaults.setBool(CloudSyncService::antiSlopEnabledKey, local);
        if (reconciled)
            f.defaults.setBool(CloudSyncService::antiSlopReconciledKey, true);

        await(f.service->refreshAccountState());
        const RecordedRequest read = f.fake.requestsTo("GET", "/rest/v1/profiles").first();
        QCOMPARE(read.rawQuery, "select=include_anti_slop&id=eq." + userA + "&limit=1");
        QCOMPARE(f.defaults.boolValue(CloudSyncService::antiSlopEnabledKey), localAfter);
        QVERIFY(f.defaults.boolValue(CloudSyncService::antiSlopReconciledKey));
        f.clock.advance(500);
        ManualClock::flush();
        if (!pushed.isValid()) {
            QVERIFY(antiSlopWrites(f.fake).isEmpty());
            return;
        }
        QVERIFY(QTest::qWaitFor([&] { return antiSlopWrites(f.fake).size() == 1; }, 5000));
        const RecordedRequest write = antiSlopWrites(f.fake).first();
        QCOMPARE(write.rawQuery, "id=eq." + userA + "&select=id");
        QCOMPARE(write.header("Accept"), QByteArray("application/vnd.pgrst.object+json"));
        VORLA_COMPARE_JSON(write.json(), (QJsonObject{{"include_anti_slop", pushed.toBool()}}));
        QVERIFY(QTest::qWaitFor([&] { return !f.defaults.contains(CloudSyncService::pendingAntiSlopKey(QUuid(userA))); }, 5000));
    }

    void pendingValueWinsOverTheAccount()
    {
        Fixture f;
        Server server;
        server.includeAntiSlop = false;
        server.install(f.fake);
        f.defaults.setBool(CloudSyncService::pendingAntiSlopKey(QUuid(userA)), true);
        await(f.service->refreshAccountState());
        QVERIFY(f.fake.requestsTo("GET", "/rest/v1/profiles").isEmpty());
        QVERIFY(f.defaults.boolValue(CloudSyncService::antiSlopEnabledKey));
        f.clock.advance(500);
        QVERIFY(QTest::qWaitFor([&] { return antiSlopWrites(f.fake).size() == 1; }, 5000));
    }

    void antiSlopPushIsDebouncedAndRetried()
    {
        Fixture f;
        Server server;
        server.antiSlopWriteFails = true;
        server.install(f.fake);
        f.service->pushAntiSlopPreference(true);
        f.clock.advance(200);
        f.service->pushAntiSlopPreference(false);
        f.clock.advance(200);
        f.service->pushAntiSlopPreference(true);
        f.clock.advance(499);
        ManualClock::flush();
        QVERIFY(antiSlopWrites(f.fake).isEmpty());
        f.clock.advance(1);
        QVERIFY(QTest::qWaitFor([&] { return f.service->preferenceSyncError().has_value(); }, 5000));
        QCOMPARE(antiSlopWrites(f.fake).size(), 1);
        VORLA_COMPARE_JSON(antiSlopWrites(f.fake).first().json(), (QJsonObject{{"include_anti_slop", true}}));
        QCOMPARE(*f.service->preferenceSyncError(),
                 QString::fromUtf8("Your guardrail preference is saved on this computer, but hasn\u2019t reached your "
                                   "AI tools yet. We\u2019ll retry when connected."));
        QVERIFY(f.defaults.boolValue(CloudSyncService::pendingAntiSlopKey(QUuid(userA))));

        server.antiSlopWriteFails = false;
        f.service->resumePendingAntiSlopPush();
        QVERIFY(!f.service->preferenceSyncError()); // a new push clears the message at once
        f.clock.advance(500);
        QVERIFY(QTest::qWaitFor([&] { return !f.defaults.contains(CloudSyncService::pendingAntiSlopKey(QUuid(userA))); }, 5000));
        QVERIFY(!f.service->preferenceSyncError());
    }

    void antiSlopReplyForAnotherAccountIsIgnored()
    {
        Fixture f;
        Server server;
        server.includeAntiSlop = true;
        server.held = {"/rest/v1/profiles"};
        server.install(f.fake);
        QCoro::Task<> check = f.service->refreshAccountState();
        QVERIFY(QTest::qWaitFor([&] { return f.fake.heldCount() == 1; }, 5000));
        f.signInAs(userB);
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{QJsonObject{{"include_anti_slop", true}}}));
        await(std::move(check));
        QVERIFY(!f.defaults.contains(CloudSyncService::antiSlopEnabledKey));
        QVERIFY(!f.defaults.contains(CloudSyncService::antiSlopReconciledKey));
    }

    void legacyOfflineQueueIsRemoved()
    {
        const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                   .filePath(QString::fromLatin1(AppInfo::bundleIdentifier));
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + "/offline_queue.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        CloudSyncService::removeLegacyOfflineQueue();
        QVERIFY(!file.exists());
        CloudSyncService::removeLegacyOfflineQueue(); // missing: silently fine
    }
};

QTEST_GUILESS_MAIN(TestSyncService)
#include "tst_syncservice.moc"
