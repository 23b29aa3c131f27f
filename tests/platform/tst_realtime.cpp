#include "BackendTestClient.h"
#include "JsonAssert.h"
#include "ManualClock.h"
#include "WarningGuard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

const QString userId = QStringLiteral("1A2B3C4D-0000-4000-8000-000000000001");
const QString topic = QStringLiteral("realtime:user-data-1A2B3C4D");

QJsonObject parse(const QString &frame)
{
    return QJsonDocument::fromJson(frame.toUtf8()).object();
}

QString frameText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

PostgresChangeFilter userFilter(const QString &table)
{
    return {.table = table, .filter = QStringLiteral("user_id=eq.") + userId};
}

struct RealtimeFixture
{
    RealtimeFixture()
    {
        BackendOptions options;
        options.clock = &clock;
        options.autoRefreshToken = false;
        storage = std::make_shared<MemorySessionStorage>();
        QJsonObject session{{"access_token", "jwt-1"}, {"refresh_token", "refresh-1"}, {"token_type", "bearer"},
                            {"expires_in", 3600}, {"expires_at", clock.now().toSecsSinceEpoch() + 3600},
                            {"user", QJsonObject{{"id", userId}}}};
        storage->values.insert("supabase.auth.token", QJsonDocument(session).toJson());
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = fake.url();
        endpoints.backendAnonKey = testAnonKey;
        client = std::make_unique<BackendClient>(endpoints, storage, options);
        channel = client->realtime()->channel("user-data-1A2B3C4D");
        samples = channel->onPostgresChanges(userFilter("samples"),
                                             [this](const RealtimeChange &c) { sampleChanges.append(c); });
        projects = channel->onPostgresChanges(userFilter("projects"),
                                              [this](const RealtimeChange &c) { projectChanges.append(c); });
    }

    // Subscribes and answers the join with server ids 11 and 12.
    bool subscribeAndJoin(int socket = 0)
    {
        channel->subscribe();
        return answerJoin(socket);
    }

    bool answerJoin(int socket)
    {
        if (!fake.waitForWebSockets(socket + 1) || !waitForFrameOn(socket, 1))
            return false;
        const QJsonObject join = parse(fake.receivedFrames(socket).last());
        QJsonArray changes;
        int id = 11;
        for (const QJsonValue &c : join["payload"]["config"]["postgres_changes"].toArray()) {
            QJsonObject entry = c.toObject();
            entry.insert("id", id++);
            changes.append(entry);
        }
        fake.sendFrame(socket, frameText({{"topic", topic}, {"event", "phx_reply"}, {"ref", join["ref"]},
                                          {"join_ref", join["ref"]},
                                          {"payload", QJsonObject{{"status", "ok"},
                                                                  {"response", QJsonObject{{"postgres_changes", changes}}}}}}));
        return QTest::qWaitFor([&] { return channel->isJoined(); }, 5000);
    }

    bool waitForFrameOn(int socket, int count)
    {
        return QTest::qWaitFor([&] { return fake.receivedFrames(socket).size() >= count; }, 5000);
    }

    QList<QJsonObject> frames(int socket) const
    {
        QList<QJsonObject> list;
        for (const QString &f : fake.receivedFrames(socket))
            list.append(parse(f));
        return list;
    }

    ManualClock clock;
    FakeBackend fake;
    std::shared_ptr<MemorySessionStorage> storage;
    std::unique_ptr<BackendClient> client;
    RealtimeChannel *channel = nullptr;
    int samples = -1;
    int projects = -1;
    QList<RealtimeChange> sampleChanges;
    QList<RealtimeChange> projectChanges;
};

} // namespace

class TestRealtime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void socketUrlCarriesKeyAndVersion()
    {
        RealtimeFixture f;
        QUrl expected = f.fake.url();
        expected.setScheme("ws");
        expected.setPath("/realtime/v1/websocket");
        expected.setQuery(QString("apikey=%1&vsn=1.0.0").arg(testAnonKey));
        QCOMPARE(f.client->realtime()->socketUrl(), expected);
        ServiceEndpoints secure;
        secure.backendProjectURL = QUrl("https://p.example.co");
        secure.backendAnonKey = "k";
        RealtimeClient tls(secure.backendProjectURL, secure.backendAnonKey, BackendOptions{});
        QCOMPARE(tls.socketUrl().toString(), "wss://p.example.co/realtime/v1/websocket?apikey=k&vsn=1.0.0");
    }

    void subscribingConnectsAndJoinsWithEverySubscription()
    {
        RealtimeFixture f;
        QCOMPARE(f.fake.webSockets().size(), 0);
        QSignalSpy status(f.channel, &RealtimeChannel::statusChanged);
        QVERIFY(f.subscribeAndJoin());
        const QJsonObject join = f.frames(0).first();
        QCOMPARE(join["topic"].toString(), topic);
        QCOMPARE(join["event"].toString(), "phx_join");
        QCOMPARE(join["ref"].toString(), "1");
        QCOMPARE(join["join_ref"].toString(), "1");
        VORLA_COMPARE_JSON(join["payload"],
                           (QJsonObject{{"config", QJsonObject{{"broadcast", QJsonObject{{"ack", false}, {"self", false}}},
                                                               {"presence", QJsonObject{{"key", ""}}},
                                                               {"postgres_changes", QJsonArray{userFilter("samples").toJson(),
                                                                                               userFilter("projects").toJson()}},
                                                               {"private", false}}},
                                        {"access_token", "jwt-1"}}));
        VORLA_COMPARE_JSON(join["payload"]["config"]["postgres_changes"][0],
                           (QJsonObject{{"event", "*"}, {"schema", "public"}, {"table", "samples"},
                                        {"filter", "user_id=eq." + userId}}));
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.first().first().value<RealtimeChannelStatus>(), RealtimeChannelStatus::Subscribed);
    }

    void disconnectingWhileTheSocketOpensClosesItOnceOpen_data()
    {
        // How far the opening got when the socket is given up: from the connection not yet
        // made to the handshake's answer on its way.
        QTest::addColumn<int>("turns");
        for (int turns = 0; turns <= 4; ++turns)
            QTest::addRow("%d turns", turns) << turns;
    }

    void disconnectingWhileTheSocketOpensClosesItOnceOpen()
    {
        QFETCH(int, turns);
        RealtimeFixture f;
        RealtimeClient *realtime = f.client->realtime();
        f.channel->subscribe();
        for (int i = 0; i < turns; ++i)
            QCoreApplication::processEvents();
        realtime->disconnectSocket();
        QVERIFY(f.fake.waitForWebSockets(1));
        QWebSocket *server = f.fake.webSockets().first();
        QTRY_COMPARE(server->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!realtime->isConnected());
        QVERIFY(f.fake.receivedFrames().isEmpty()); // no join went out on the way
        QCOMPARE(f.clock.pendingSleeps(), 0);       // and no reconnect is planned
    }

    void changesReachTheirSubscription()
    {
        RealtimeFixture f;
        QVERIFY(f.subscribeAndJoin());
        const QJsonObject data{{"type", "UPDATE"}, {"schema", "public"}, {"table", "projects"},
                               {"commit_timestamp", "2026-01-01T12:00:00Z"},
                               {"record", QJsonObject{{"id", "P1"}}}, {"old_record", QJsonObject{{"id", "P1"}}}};
        f.fake.sendFrame(0, frameText({{"topic", topic}, {"event", "postgres_changes"}, {"ref", QJsonValue::Null},
                                       {"payload", QJsonObject{{"ids", QJsonArray{12}}, {"data", data}}}}));
        QTRY_COMPARE(f.projectChanges.size(), 1);
        QCOMPARE(f.projectChanges.first().type, "UPDATE");
        QCOMPARE(f.projectChanges.first().record.value("id").toString(), "P1");
        QCOMPARE(f.sampleChanges.size(), 0);
    }

    void aRefusedJoinIsReported()
    {
        RealtimeFixture f;
        QSignalSpy status(f.channel, &RealtimeChannel::statusChanged);
        f.channel->subscribe();
        QVERIFY(f.fake.waitForWebSockets(1));
        QVERIFY(f.waitForFrameOn(0, 1));
        f.fake.sendFrame(0, frameText({{"topic", topic}, {"event", "phx_reply"}, {"ref", "1"}, {"join_ref", "1"},
                                       {"payload", QJsonObject{{"status", "error"},
                                                               {"response", QJsonObject{{"reason", "invalid filter"}}}}}}));
        QTRY_COMPARE(status.size(), 1);
        QCOMPARE(status.first().at(0).value<RealtimeChannelStatus>(), RealtimeChannelStatus::ChannelError);
        QCOMPARE(status.first().at(1).toString(), "invalid filter");
        QVERIFY(!f.channel->isJoined());
    }

    void heartbeatsKeepTheSocketAndSilenceReconnects()
    {
        RealtimeFixture f;
        QVERIFY(f.subscribeAndJoin());
        f.clock.advance(24'999);
        QCOMPARE(f.fake.receivedFrames(0).size(), 1);
        f.clock.advance(1);
        QVERIFY(f.waitForFrameOn(0, 2));
        const QJsonObject beat = f.frames(0).at(1);
        QCOMPARE(beat["topic"].toString(), "phoenix");
        QCOMPARE(beat["event"].toString(), "heartbeat");
        VORLA_COMPARE_JSON(beat["payload"], QJsonObject());
        QCOMPARE(beat["ref"].toString(), "2");
        QVERIFY(!beat.contains("join_ref"));
        f.fake.sendFrame(0, frameText({{"topic", "phoenix"}, {"event", "phx_reply"}, {"ref", "2"},
                                       {"payload", QJsonObject{{"status", "ok"}, {"response", QJsonObject()}}}}));
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QTRY_VERIFY(f.client->realtime()->isConnected());
        f.clock.advance(25'000); // answered: another heartbeat on the same socket
        QVERIFY(f.waitForFrameOn(0, 3));
        QCOMPARE(f.frames(0).at(2)["event"].toString(), "heartbeat");
        QCOMPARE(f.fake.webSockets().size(), 1);

        f.clock.advance(25'000); // unanswered: the socket is dead
        QTRY_VERIFY(!f.client->realtime()->isConnected());
        f.clock.advance(6'999);
        QCOMPARE(f.fake.webSockets().size(), 1);
        f.clock.advance(1);
        QVERIFY(f.answerJoin(1));
        const QJsonObject rejoin = f.frames(1).first();
        QCOMPARE(rejoin["event"].toString(), "phx_join");
        QCOMPARE(rejoin["topic"].toString(), topic);
        QCOMPARE(rejoin["join_ref"].toString(), rejoin["ref"].toString());
        QVERIFY(rejoin["ref"].toString().toInt() > 3);
    }

    void aDroppedSocketIsReconnectedAndRejoined()
    {
        RealtimeFixture f;
        QSignalSpy status(f.channel, &RealtimeChannel::statusChanged);
        QVERIFY(f.subscribeAndJoin());
        f.fake.dropWebSocket(0);
        QTRY_VERIFY(!f.client->realtime()->isConnected());
        QCOMPARE(status.last().first().value<RealtimeChannelStatus>(), RealtimeChannelStatus::ChannelError);
        f.clock.advance(7'000);
        QVERIFY(f.answerJoin(1));
        QCOMPARE(status.last().first().value<RealtimeChannelStatus>(), RealtimeChannelStatus::Subscribed);

        // Changes flow again under the new join.
        f.fake.sendFrame(1, frameText({{"topic", topic}, {"event", "postgres_changes"},
                                       {"payload", QJsonObject{{"ids", QJsonArray{11}},
                                                               {"data", QJsonObject{{"type", "INSERT"}, {"table", "samples"}}}}}}));
        QTRY_COMPARE(f.sampleChanges.size(), 1);
    }

    void aJoinWithoutAnswerIsTriedAgain()
    {
        RealtimeFixture f;
        QSignalSpy status(f.channel, &RealtimeChannel::statusChanged);
        f.channel->subscribe();
        QVERIFY(f.fake.waitForWebSockets(1));
        QVERIFY(f.waitForFrameOn(0, 1));
        f.clock.advance(10'000);
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.first().first().value<RealtimeChannelStatus>(), RealtimeChannelStatus::TimedOut);
        f.clock.advance(7'000);
        QVERIFY(f.waitForFrameOn(0, 2));
        const QJsonObject retry = f.frames(0).last();
        QCOMPARE(retry["event"].toString(), "phx_join");
        QCOMPARE(retry["join_ref"].toString(), retry["ref"].toString());
        QVERIFY(retry["ref"].toString() != "1");
    }

    void aRefreshedTokenIsSentToTheChannel()
    {
        RealtimeFixture f;
        QVERIFY(f.subscribeAndJoin());
        f.fake.on("POST", "/auth/v1/token",
                  ScriptedResponse::json(QJsonObject{{"access_token", "jwt-2"}, {"refresh_token", "refresh-2"},
                                                     {"expires_in", 3600}, {"user", QJsonObject{{"id", userId}}}}));
        QVERIFY(await(f.client->auth()->refreshSession()).has_value());
        QVERIFY(f.waitForFrameOn(0, 2));
        const QJsonObject update = f.frames(0).last();
        QCOMPARE(update["topic"].toString(), topic);
        QCOMPARE(update["event"].toString(), "access_token");
        QCOMPARE(update["join_ref"].toString(), "1");
        VORLA_COMPARE_JSON(update["payload"], (QJsonObject{{"access_token", "jwt-2"}}));

        // A later rejoin carries the new token.
        f.fake.dropWebSocket(0);
        QTRY_VERIFY(!f.client->realtime()->isConnected());
        f.clock.advance(7'000);
        QVERIFY(f.answerJoin(1));
        QCOMPARE(f.frames(1).first().value("payload").toObject().value("access_token").toString(), "jwt-2");
    }

    void leavingAndSigningOut()
    {
        RealtimeFixture f;
        QVERIFY(f.subscribeAndJoin());
        f.channel->unsubscribe();
        QVERIFY(f.waitForFrameOn(0, 2));
        const QJsonObject leave = f.frames(0).last();
        QCOMPARE(leave["event"].toString(), "phx_leave");
        QCOMPARE(leave["topic"].toString(), topic);
        QCOMPARE(leave["join_ref"].toString(), "1");

        f.channel->subscribe();
        QVERIFY(f.waitForFrameOn(0, 3));
        f.fake.on("POST", "/auth/v1/logout", ScriptedResponse::empty(204));
        QVERIFY(await(f.client->auth()->signOut()).has_value());
        QTRY_VERIFY(!f.client->realtime()->isConnected());
        f.clock.advance(60'000); // no reconnect without a session
        QCOMPARE(f.fake.webSockets().size(), 1);
    }

    void reconnectsStopAfterTheRetryLimit()
    {
        QTcpServer probe; // a port where nothing listens: every connection is refused
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QUrl closed(QString("http://127.0.0.1:%1").arg(probe.serverPort()));
        probe.close();
        ManualClock clock;
        BackendOptions options;
        options.clock = &clock;
        RealtimeClient realtime(closed, testAnonKey, options);
        RealtimeChannel *channel = realtime.channel("user-data-1A2B3C4D");
        channel->onPostgresChanges(userFilter("samples"));
        QSignalSpy status(channel, &RealtimeChannel::statusChanged);
        channel->subscribe();
        for (int retry = 1; retry <= 5; ++retry) {
            QTRY_COMPARE(status.size(), retry); // the attempt failed…
            QCOMPARE(clock.pendingSleeps(), 1); // …and a reconnect waits for its delay
            clock.advance(6'999);
            QCOMPARE(status.size(), retry);
            if (retry == 5)
                QTest::ignoreMessage(QtWarningMsg, "Giving up after 5 reconnect attempts.");
            clock.advance(1);
        }
        QTRY_COMPARE(status.size(), 6);
        QCOMPARE(clock.pendingSleeps(), 0); // five retries, then no more
        QCOMPARE(status.last().first().value<RealtimeChannelStatus>(), RealtimeChannelStatus::ChannelError);
        QVERIFY(!realtime.isConnected());
    }
};

QTEST_GUILESS_MAIN(TestRealtime)
#include "tst_realtime.moc"
