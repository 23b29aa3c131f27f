// The realtime change feed of the local service, spoken frame by frame: joins with their
// binding ids, changes delivered in commit order to the subscribers who may read them (and
// only the key of a row as it was), the full change payload, both serializer versions,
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

// A WebSocket client that records every frame it receives (2.0.0 array frames as the
// objects 1.0.0 would send, and as they came).
class FeedClient
{
public:
    explicit FeedClient(const ServiceFixture &fixture, QByteArray query = {})
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket, [this](const QString &text) {
            texts.append(text);
            const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
            const QJsonArray array = document.array();
            frames.append(document.isArray() ? QJsonObject{{"join_ref", array.at(0)}, {"ref", array.at(1)}, {"topic", array.at(2)},
                                                           {"event", array.at(3)}, {"payload", array.at(4)}}
                                             : document.object());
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

    // Each change received, as "<type> <new name>" (an UPDATE or DELETE: then its old key).
    QStringList changes() const
    {
        QStringList list;
        for (const QJsonObject &frame : framesOf(QStringLiteral("postgres_changes"))) {
            const QJsonObject data = frame.value("payload").toObject().value("data").toObject();
            QString line = data.value("type").toString();
            if (data.value("type") != QLatin1String("DELETE"))
                line += QLatin1Char(' ') + data.value("record").toObject().value("name").toString();
            if (data.value("type") != QLatin1String("INSERT"))
                line += QLatin1Char(' ') + QString::fromUtf8(QJsonDocument(data.value("old_record").toObject()).toJson(QJsonDocument::Compact));
            list.append(line);
        }
        return list;
    }

    QWebSocket socket;
    QList<QJsonObject> frames;
    QStringList texts;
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
    void deliversOnlyWhatTheSubscriberMayRead_data();
    void deliversOnlyWhatTheSubscriberMayRead();
    void sendsTheFullChangePayload();
    void speaksBothSerializerVersions();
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

    const QString key1 = QStringLiteral(R"({"id":"%1"})").arg(ids[1].toLower());
    QTRY_COMPARE(ann.changes(), QStringList({"INSERT ann 0", "INSERT ann 1", "INSERT ann 2", "UPDATE ann 1 " + key1,
                                             QStringLiteral(R"(DELETE {"id":"%1"})").arg(ids[0].toLower())}));
    // Bob sees his own row, and Ann's row once she made it public; her private rows never.
    QTRY_COMPARE(bob.changes(), QStringList({"INSERT bob 0", "UPDATE ann 1 " + key1}));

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

namespace {

const QString privateId = QStringLiteral("7f000000-0000-4000-8000-0000000000a1");
const QString publicId = QStringLiteral("7f000000-0000-4000-8000-0000000000a2");
const QString markerId = QStringLiteral("7f000000-0000-4000-8000-0000000000a3");

} // namespace

void TestServiceRealtime::deliversOnlyWhatTheSubscriberMayRead_data()
{
    QTest::addColumn<QString>("subscriber"); // "ann" (the owner), "bob" or "anon"
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("rowId");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected"); // before the public marker row every subscriber sees

    const QString toPublic = QStringLiteral(R"(UPDATE now public {"id":"%1"})").arg(privateId);
    const QString toPrivate = QStringLiteral(R"(UPDATE now private {"id":"%1"})").arg(publicId);
    const QString privateGone = QStringLiteral(R"(DELETE {"id":"%1"})").arg(privateId);
    const QString publicGone = QStringLiteral(R"(DELETE {"id":"%1"})").arg(publicId);
    const QByteArray makePublic = R"({"is_public":true,"name":"now public"})";
    const QByteArray makePrivate = R"({"is_public":false,"name":"now private"})";
    const QString annFilter = QStringLiteral("user_id=eq.%1");
    for (const QString &filter : {QString(), annFilter, QStringLiteral("is_public=eq.true")}) {
        const QString name = filter.isEmpty() ? QStringLiteral("no filter") : filter.left(filter.indexOf(QLatin1Char('=')));
        for (const QString &stranger : {QStringLiteral("bob"), QStringLiteral("anon")}) {
            const QByteArray tag = (stranger + QLatin1Char(' ') + name + QLatin1Char(' ')).toUtf8();
            QTest::newRow(tag + "private to public") << stranger << filter << QByteArray("PATCH") << privateId << makePublic << QStringList{toPublic};
            QTest::newRow(tag + "public to private") << stranger << filter << QByteArray("PATCH") << publicId << makePrivate << QStringList{};
            QTest::newRow(tag + "delete private") << stranger << filter << QByteArray("DELETE") << privateId << QByteArray() << QStringList{};
            QTest::newRow(tag + "delete public") << stranger << filter << QByteArray("DELETE") << publicId << QByteArray() << QStringList{publicGone};
        }
    }
    // The owner sees every change of her rows, with the same key-only old record.
    QTest::newRow("ann private to public") << "ann" << annFilter << QByteArray("PATCH") << privateId << makePublic << QStringList{toPublic};
    QTest::newRow("ann public to private") << "ann" << annFilter << QByteArray("PATCH") << publicId << makePrivate << QStringList{toPrivate};
    QTest::newRow("ann delete private") << "ann" << QString() << QByteArray("DELETE") << privateId << QByteArray() << QStringList{privateGone};
}

void TestServiceRealtime::deliversOnlyWhatTheSubscriberMayRead()
{
    QFETCH(QString, subscriber);
    QFETCH(QString, filter);
    QFETCH(QByteArray, method);
    QFETCH(QString, rowId);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);

    QCOMPARE(m_fixture->rest("POST", "samples", &m_ann, sampleRow(privateId, m_ann.id, "ann's secret")).status, 201);
    QCOMPARE(m_fixture->rest("POST", "samples", &m_ann, sampleRow(publicId, m_ann.id, "ann's shared", true)).status, 201);
    FeedClient client(*m_fixture);
    QTRY_COMPARE(client.socket.state(), QAbstractSocket::ConnectedState);
    const QString token = subscriber == QLatin1String("ann") ? m_ann.accessToken
                          : subscriber == QLatin1String("bob") ? m_bob.accessToken
                                                               : m_fixture->anonKey();
    QJsonObject binding{{"event", "*"}, {"schema", "public"}, {"table", "samples"}};
    if (!filter.isEmpty())
        binding.insert("filter", filter.contains(QLatin1String("%1")) ? filter.arg(m_ann.id.toUpper()) : filter);
    client.join(QStringLiteral("realtime:samples"), token, {binding}, QStringLiteral("1"));
    QTRY_COMPARE(client.framesOf("phx_reply").size(), 1);
    QCOMPARE(client.framesOf("phx_reply").first().value("payload").toObject().value("status").toString(), QStringLiteral("ok"));

    const int status = m_fixture->rest(method, "samples?id=eq." + rowId.toLatin1(), &m_ann, body).status;
    QCOMPARE(status, 204);
    QCOMPARE(m_fixture->rest("POST", "samples", &m_ann, sampleRow(markerId, m_ann.id, "marker", true)).status, 201);
    QTRY_COMPARE(client.changes(), expected + QStringList{QStringLiteral("INSERT marker")});
}

void TestServiceRealtime::sendsTheFullChangePayload()
{
    FeedClient ann(*m_fixture);
    QTRY_COMPARE(ann.socket.state(), QAbstractSocket::ConnectedState);
    ann.join(QStringLiteral("realtime:mine"), m_ann.accessToken, {samplesOf(m_ann.id)}, QStringLiteral("1"));
    QTRY_COMPARE(ann.framesOf("phx_reply").size(), 1);
    // A name that starts with a byte-order mark and ends with a non-character goes out as written.
    const QString name = QStringLiteral("\uFEFFfull\uFFFE");
    QCOMPARE(m_fixture->rest("POST", "samples", &m_ann, sampleRow(privateId, m_ann.id, name)).status, 201);
    QCOMPARE(m_fixture->rest("DELETE", "samples?id=eq." + privateId.toLatin1(), &m_ann).status, 204);
    QTRY_COMPARE(ann.framesOf("postgres_changes").size(), 2);

    const QJsonObject inserted = ann.framesOf("postgres_changes").at(0).value("payload").toObject().value("data").toObject();
    QStringList columns;
    for (const QJsonValue &column : inserted.value("columns").toArray())
        columns.append(column["name"].toString() + QLatin1Char(' ') + column["type"].toString());
    QCOMPARE(columns, QStringList({"id uuid", "user_id uuid", "name text", "category_name text", "platform text",
                                   "platform_confidence float8", "tokens_data jsonb", "note text", "tags_raw text",
                                   "style_tags _text", "source_url text", "project_id uuid", "is_favorite bool",
                                   "is_archived bool", "is_public bool", "screenshot_path text", "color_hexes _text",
                                   "saves_count int4", "views_count int4", "created_at timestamptz", "updated_at timestamptz"}));
    QVERIFY(inserted.contains("errors") && inserted.value("errors").isNull());
    const auto sent = std::find_if(ann.texts.begin(), ann.texts.end(), [](const QString &text) { return text.contains(u"\"event\":\"postgres_changes\""); });
    QVERIFY(sent != ann.texts.end());
    QVERIFY2(sent->contains(QStringLiteral("\"name\":\"") + name + QLatin1Char('"')), qPrintable(*sent));
    QCOMPARE(inserted.value("old_record").toObject(), QJsonObject());

    const QJsonObject deleted = ann.framesOf("postgres_changes").at(1).value("payload").toObject().value("data").toObject();
    QCOMPARE(deleted.value("type").toString(), QStringLiteral("DELETE"));
    QCOMPARE(deleted.value("columns"), inserted.value("columns"));
    QCOMPARE(deleted.value("record").toObject(), QJsonObject());
    QCOMPARE(deleted.value("old_record").toObject(), QJsonObject({{"id", privateId}}));
    QVERIFY(deleted.contains("errors") && deleted.value("errors").isNull());
}

void TestServiceRealtime::speaksBothSerializerVersions()
{
    FeedClient current(*m_fixture, "apikey=" + m_fixture->anonKey().toLatin1() + "&vsn=2.0.0");
    FeedClient first(*m_fixture);
    QTRY_VERIFY(current.socket.state() == QAbstractSocket::ConnectedState && first.socket.state() == QAbstractSocket::ConnectedState);
    const QJsonObject config{{"postgres_changes", QJsonArray{samplesOf(m_ann.id)}}};
    current.socket.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonArray{"3", "3", "realtime:mine", "phx_join",
                                                                              QJsonObject{{"config", config}, {"access_token", m_ann.accessToken}}})
                                                         .toJson(QJsonDocument::Compact)));
    first.join(QStringLiteral("realtime:mine"), m_ann.accessToken, {samplesOf(m_ann.id)}, QStringLiteral("1"));
    QTRY_COMPARE(current.framesOf("phx_reply").size(), 1);
    QTRY_COMPARE(first.framesOf("phx_reply").size(), 1);
    const QJsonObject reply = current.framesOf("phx_reply").first();
    QVERIFY(current.texts.first().startsWith(QStringLiteral(R"(["3","3","realtime:mine","phx_reply",{)")));
    const QJsonArray accepted = reply["payload"]["response"]["postgres_changes"].toArray();
    QCOMPARE(accepted.size(), 1);
    // The same subscription has the same id on every socket.
    const QJsonObject firstReply = first.framesOf("phx_reply").first();
    QCOMPARE(accepted, firstReply["payload"]["response"]["postgres_changes"].toArray());
    const qint64 bindingId = accepted.first()["id"].toInteger();

    current.socket.sendTextMessage(QStringLiteral(R"([null,"4","phoenix","heartbeat",{}])"));
    QTRY_COMPARE(current.texts.size(), 2);
    QCOMPARE(current.texts.last(), QStringLiteral(R"([null,"4","phoenix","phx_reply",{"response":{},"status":"ok"}])"));

    QCOMPARE(m_fixture->rest("POST", "samples", &m_ann, sampleRow("7F000000-0000-4000-8000-000000000001", m_ann.id, "both")).status, 201);
    QTRY_COMPARE(current.changes(), QStringList{"INSERT both"});
    QTRY_COMPARE(first.changes(), QStringList{"INSERT both"});
    const QString change = current.texts.last();
    QVERIFY2(change.startsWith(QStringLiteral(R"([null,null,"realtime:mine","postgres_changes",{"ids":[%1],"data":{"type":"INSERT",)").arg(bindingId)),
             qPrintable(change.left(120)));
    QCOMPARE(current.framesOf("postgres_changes").first().value("payload"), first.framesOf("postgres_changes").first().value("payload"));
    QVERIFY(first.texts.last().startsWith(QLatin1Char('{')));

    // Leaving answers with the channel's join_ref in its place.
    current.socket.sendTextMessage(QStringLiteral(R"(["3","5","realtime:mine","phx_leave",{}])"));
    QTRY_COMPARE(current.framesOf("phx_reply").size(), 3);
    QCOMPARE(current.texts.last(), QStringLiteral(R"(["3","5","realtime:mine","phx_reply",{"response":{},"status":"ok"}])"));

    // A version neither of these is refused when the socket opens.
    FeedClient future(*m_fixture, "apikey=" + m_fixture->anonKey().toLatin1() + "&vsn=3.0.0");
    QTRY_COMPARE(future.socket.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(future.socket.closeCode(), QWebSocketProtocol::CloseCodeProtocolError);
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
