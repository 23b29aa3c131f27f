// The realtime change feed of the local service, spoken frame by frame: joins with their
// binding ids, changes delivered in commit order to the subscribers who may read them,
// refused tokens, heartbeats, and clients that fall silent.

#include "RealtimeEndpoint.h"
#include "ServiceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

namespace {

// A WebSocket client that records every frame it receives.
class FeedClient
{
public:
    explicit FeedClient(const ServiceFixture &fixture, QByteArray query = {})
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket, [this](const QString &text) {
            frames.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QUrl url = fixture.url();
        url.setScheme(QStringLiteral("ws"));
        if (query.isEmpty())
            query = "apikey=" + fixture.anonKey().toLatin1() + "&vsn=1.0.0";
        socket.open(QUrl(url.toString() + QStringLiteral("/realtime/v1/websocket?") + QString::fromLatin1(query)));
    }

    void send(const QJsonObject &frame) { socket.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact))); }

    void join(const QString &topic, const QString &token, const QJsonArray &bindings, const QString &ref)
    {
        const QJsonObject config{{"broadcast", QJsonObject{{"ack", false}, {"self", false}}},
                                 {"presence", QJsonObject{{"key", ""}}},
                                 {"postgres_changes", bindings},
                                 {"private", false}};
        send({{"topic", topic}, {"event", "phx_join"}, {"payload", QJsonObject{{"config", config}, {"access_token", token}}},
              {"ref", ref}, {"join_ref", ref}});
    }

    QList<QJsonObject> framesOf(const QString &event) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject &frame : frames) {
            if (frame.value("event").toString() == event)
                found.append(frame);
        }
        return found;
    }

    // The record of each change received, as "<type> <name>".
    QStringList changes() const
    {
        QStringList list;
        for (const QJsonObject &frame : framesOf(QStringLiteral("postgres_changes"))) {
            const QJsonObject data = frame.value("payload").toObject().value("data").toObject();
            const QJsonObject row = data.value(data.value("type") == QLatin1String("DELETE") ? "old_record" : "record").toObject();
            list.append(data.value("type").toString() + QLatin1Char(' ') + row.value("name").toString());
        }
        return list;
    }

    QWebSocket socket;
    QList<QJsonObject> frames;
};

QJsonObject samplesOf(const QString &userId)
{
    return {{"event", "*"}, {"schema", "public"}, {"table", "samples"}, {"filter", "user_id=eq." + userId.toUpper()}};
}

QByteArray sampleRow(const QString &id, const QString &userId, const QString &name, bool isPublic = false)
{
    return QJsonDocument(QJsonObject{{"id", id}, {"user_id", userId.toUpper()}, {"name", name}, {"category_name", "Cards"},
                                     {"is_public", isPublic}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

class TestServiceRealtime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void deliversOwnChangesInCommitOrder();
    void refusesBadJoins();
    void answersHeartbeatsAndDropsSilentClients();
    void closesChannelsWhoseTokenExpired();

private:
    std::unique_ptr<ServiceFixture> m_fixture;
    ServiceFixture::Account m_ann;
    ServiceFixture::Account m_bob;
};

void TestServiceRealtime::init()
{
    m_fixture = std::make_unique<ServiceFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    m_ann = m_fixture->signUp(QStringLiteral("ann@example.com"));
    m_bob = m_fixture->signUp(QStringLiteral("bob@example.com"));
}

void TestServiceRealtime::deliversOwnChangesInCommitOrder()
{
    FeedClient ann(*m_fixture), bob(*m_fixture);
    QTRY_VERIFY(ann.socket.state() == QAbstractSocket::ConnectedState && bob.socket.state() == QAbstractSocket::ConnectedState);
    ann.join(QStringLiteral("realtime:user-data-ann"), m_ann.accessToken, {samplesOf(m_ann.id)}, QStringLiteral("1"));
    // Bob listens to every row of the table; the row rules decide what reaches him.
    bob.join(QStringLiteral("realtime:everything"), m_bob.accessToken,
             {QJsonObject{{"event", "*"}, {"schema", "public"}, {"table", "samples"}}}, QStringLiteral("1"));
    QTRY_COMPARE(ann.framesOf("phx_reply").size(), 1);
    QTRY_COMPARE(bob.framesOf("phx_reply").size(), 1);
    const QJsonObject reply = ann.framesOf("phx_reply").first();
    QCOMPARE(reply.value("ref").toString(), QStringLiteral("1"));
    QCOMPARE(reply.value("payload").toObject().value("status").toString(), QStringLiteral("ok"));
    const QJsonObject binding = reply.value("payload").toObject().value("response").toObject().value("postgres_changes").toArray().first().toObject();
    QCOMPARE(binding.value("table").toString(), QStringLiteral("samples"));
    QCOMPARE(binding.value("filter").toString(), QStringLiteral("user_id=eq.") + m_ann.id.toUpper());
    const qint64 bindingId = binding.value("id").toInteger();
    QVERIFY(bindingId > 0);

    const QStringList ids{"7F000000-0000-4000-8000-000000000001", "7F000000-0000-4000-8000-000000000002",
                          "7F000000-0000-4000-8000-000000000003"};
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(m_fixture->rest("POST", "samples", &m_ann, sampleRow(ids[i], m_ann.id, QStringLiteral("ann %1").arg(i))).status, 201);
    QCOMPARE(m_fixture->rest("POST", "samples", &m_bob, sampleRow("7F000000-0000-4000-8000-0000000000B1", m_bob.id, "bob 0")).status, 201);
    QCOMPARE(m_fixture->rest("PATCH", "samples?id=eq." + ids[1].toLatin1(), &m_ann, R"({"is_public":true})").status, 204);
    QCOMPARE(m_fixture->rest("DELETE", "samples?id=eq." + ids[0].toLatin1(), &m_ann).status, 204);

    QTRY_COMPARE(ann.changes(), QStringList({"INSERT ann 0", "INSERT ann 1", "INSERT ann 2", "UPDATE ann 1", "DELETE ann 0"}));
    // Bob sees his own row, and Ann's row once she made it public; her private rows never.
    QTRY_COMPARE(bob.changes(), QStringList({"INSERT bob 0", "UPDATE ann 1"}));

    const QJsonObject change = ann.framesOf("postgres_changes").first();
    QCOMPARE(change.value("topic").toString(), QStringLiteral("realtime:user-data-ann"));
    const QJsonObject payload = change.value("payload").toObject();
    QCOMPARE(payload.value("ids").toArray(), QJsonArray({bindingId}));
    const QJsonObject data = payload.value("data").toObject();
    QCOMPARE(data.value("schema").toString(), QStringLiteral("public"));
    QCOMPARE(data.value("table").toString(), QStringLiteral("samples"));
    QCOMPARE(data.value("commit_timestamp").toString(), QStringLiteral("2026-01-01T12:00:00Z"));
    QCOMPARE(data.value("record").toObject().value("id").toString(), ids[0].toLower());
    QCOMPARE(data.value("record").toObject().value("is_public").toBool(), false);

    // After leaving, nothing more arrives on that channel.
    ann.send({{"topic", "realtime:user-data-ann"}, {"event", "phx_leave"}, {"payload", QJsonObject()}, {"ref", "2"}, {"join_ref", "1"}});
    QTRY_COMPARE(ann.framesOf("phx_reply").size(), 2);
    QCOMPARE(m_fixture->rest("POST", "samples", &m_ann, sampleRow("7F000000-0000-4000-8000-000000000009", m_ann.id, "late")).status, 201);
    QTRY_COMPARE(bob.frames.size(), 3); // a round trip on the other socket: any change has gone out
    bob.send({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", QJsonObject()}, {"ref", "9"}});
    QTRY_COMPARE(bob.framesOf("phx_reply").size(), 2);
    QCOMPARE(ann.changes().size(), 5);
}

void TestServiceRealtime::refusesBadJoins()
{
    FeedClient client(*m_fixture);
    QTRY_COMPARE(client.socket.state(), QAbstractSocket::ConnectedState);
    const auto reason = [&](const QString &token, const QJsonArray &bindings) {
        const int before = int(client.framesOf("phx_reply").size());
        client.join(QStringLiteral("realtime:x"), token, bindings, QString::number(before + 1));
        if (!QTest::qWaitFor([&] { return client.framesOf("phx_reply").size() > before; }))
            return QStringLiteral("no reply");
        const QJsonObject payload = client.framesOf("phx_reply").last().value("payload").toObject();
        return payload.value("status").toString() + QLatin1Char(' ') + payload.value("response").toObject().value("reason").toString();
    };
    QCOMPARE(reason(QStringLiteral("not-a-token"), {samplesOf(m_ann.id)}), QStringLiteral("error Invalid JWT Token"));
    QCOMPARE(reason(m_ann.accessToken, {QJsonObject{{"table", "auth_users"}}}),
             QStringLiteral("error Unable to subscribe to changes with given parameters: no table public.auth_users"));
    QCOMPARE(reason(m_ann.accessToken, {QJsonObject{{"table", "samples"}, {"filter", "nope=eq.1"}}}),
             QStringLiteral("error Unable to subscribe to changes with given parameters: no column nope"));
    // The anonymous key may subscribe; it sees public rows only.
    QCOMPARE(reason(m_fixture->anonKey(), {QJsonObject{{"table", "samples"}}}), QStringLiteral("ok "));
    m_fixture->clock.advance(2 * 3600 * 1000);
    QCOMPARE(reason(m_ann.accessToken, {samplesOf(m_ann.id)}), QStringLiteral("error Token has expired"));

    // A socket without the project key is closed at once.
    FeedClient stranger(*m_fixture, "vsn=1.0.0");
    QTRY_COMPARE(stranger.socket.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(stranger.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
}

void TestServiceRealtime::answersHeartbeatsAndDropsSilentClients()
{
    FeedClient lively(*m_fixture), silent(*m_fixture);
    QTRY_VERIFY(lively.socket.state() == QAbstractSocket::ConnectedState && silent.socket.state() == QAbstractSocket::ConnectedState);
    QTRY_COMPARE(m_fixture->service->realtime().connectionCount(), 2);
    for (int beat = 1; beat <= 3; ++beat) {
        m_fixture->clock.advance(25'000);
        lively.send({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", QJsonObject()}, {"ref", QString::number(beat)}});
        QTRY_COMPARE(lively.framesOf("phx_reply").size(), beat);
        m_fixture->service->realtime().sweep();
    }
    const QJsonObject answer = lively.framesOf("phx_reply").last();
    QCOMPARE(answer.value("topic").toString(), QStringLiteral("phoenix"));
    QCOMPARE(answer.value("ref").toString(), QStringLiteral("3"));
    QCOMPARE(answer.value("payload").toObject().value("status").toString(), QStringLiteral("ok"));
    // 75 s without a heartbeat: the silent client is gone, the other stays.
    QTRY_COMPARE(silent.socket.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(lively.socket.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(m_fixture->service->realtime().connectionCount(), 1);
}

void TestServiceRealtime::closesChannelsWhoseTokenExpired()
{
    FeedClient ann(*m_fixture);
    QTRY_COMPARE(ann.socket.state(), QAbstractSocket::ConnectedState);
    ann.join(QStringLiteral("realtime:user-data-ann"), m_ann.accessToken, {samplesOf(m_ann.id)}, QStringLiteral("1"));
    QTRY_COMPARE(ann.framesOf("phx_reply").size(), 1);
    // A fresh token of the same account keeps the channel going past the first one's expiry.
    m_fixture->clock.advance(50 * 60 * 1000);
    const ServiceFixture::Account renewed = m_fixture->signIn(m_ann.email);
    ann.send({{"topic", "realtime:user-data-ann"}, {"event", "access_token"}, {"payload", QJsonObject{{"access_token", renewed.accessToken}}},
              {"ref", "2"}, {"join_ref", "1"}});
    ann.send({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", QJsonObject()}, {"ref", "3"}});
    QTRY_COMPARE(ann.framesOf("phx_reply").size(), 2);
    m_fixture->clock.advance(20 * 60 * 1000);
    ann.send({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", QJsonObject()}, {"ref", "4"}});
    QTRY_COMPARE(ann.framesOf("phx_reply").size(), 3);
    m_fixture->service->realtime().sweep();
    QCOMPARE(m_fixture->rest("POST", "samples", &renewed, sampleRow("7F000000-0000-4000-8000-000000000001", m_ann.id, "kept")).status, 201);
    QTRY_COMPARE(ann.changes(), QStringList{"INSERT kept"});
    QVERIFY(ann.framesOf("phx_close").isEmpty());

    // Once that token expires too, the channel is closed and its client must join again.
    m_fixture->clock.advance(50 * 60 * 1000);
    ann.send({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", QJsonObject()}, {"ref", "5"}});
    QTRY_COMPARE(ann.framesOf("phx_reply").size(), 4);
    m_fixture->service->realtime().sweep();
    QTRY_COMPARE(ann.framesOf("phx_close").size(), 1);
    QCOMPARE(ann.framesOf("phx_close").first().value("join_ref").toString(), QStringLiteral("1"));
    QCOMPARE(ann.framesOf("system").first().value("payload").toObject().value("message").toString(), QStringLiteral("Token has expired"));
}

QTEST_GUILESS_MAIN(TestServiceRealtime)
#include "tst_servicerealtime.moc"
