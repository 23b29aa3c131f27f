#include "FakeBackend.h"
#include "JsonAssert.h"
#include "WarningGuard.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

class TestFakeBackend : public QObject
{
    Q_OBJECT

private:
    QNetworkAccessManager m_nam;

    QNetworkReply *send(const QByteArray &verb, const QUrl &url, const QByteArray &body = {},
                        QList<QPair<QByteArray, QByteArray>> headers = {})
    {
        QNetworkRequest request(url);
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        QNetworkReply *reply = m_nam.sendCustomRequest(request, verb, body);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(5000);
        return reply;
    }

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void recordsTheRequestAsSent()
    {
        FakeBackend backend;
        backend.on("POST", "/rest/v1/samples",
                   ScriptedResponse::json(QJsonArray{QJsonObject{{"id", "A"}}}, 201));
        QUrl url = backend.url();
        url.setPath("/rest/v1/samples");
        url.setQuery("on_conflict=collection_id%2Csample_id&select=id", QUrl::StrictMode);
        std::unique_ptr<QNetworkReply> reply(send("POST", url, R"({"name":"Sunset"})",
                                                  {{"apikey", "anon"}, {"Prefer", "return=representation"}}));

        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
        VORLA_COMPARE_JSON(JsonAssert::parse(reply->readAll()), (QJsonArray{QJsonObject{{"id", "A"}}}));
        QCOMPARE(backend.requests().size(), 1);
        const RecordedRequest &r = backend.requests().first();
        QCOMPARE(r.method, QStringLiteral("POST"));
        QCOMPARE(r.path, QStringLiteral("/rest/v1/samples"));
        QCOMPARE(r.rawQuery, QStringLiteral("on_conflict=collection_id%2Csample_id&select=id"));
        QCOMPARE(r.query.queryItemValue("on_conflict", QUrl::FullyDecoded), QStringLiteral("collection_id,sample_id"));
        QCOMPARE(r.header("APIKEY"), QByteArray("anon"));
        QCOMPARE(r.header("prefer"), QByteArray("return=representation"));
        VORLA_COMPARE_JSON(r.json(), (QJsonObject{{"name", "Sunset"}}));
    }

    void queuedAnswersComeBeforeTheStandingOne()
    {
        FakeBackend backend;
        backend.on("GET", "/x", ScriptedResponse::json(QJsonObject{{"n", 0}}));
        backend.enqueue("GET", "/x", ScriptedResponse::error(409, "23505", "duplicate key"));
        QUrl url = backend.url();
        url.setPath("/x");
        std::unique_ptr<QNetworkReply> first(send("GET", url));
        std::unique_ptr<QNetworkReply> second(send("GET", url));
        QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 409);
        VORLA_COMPARE_JSON(JsonAssert::parse(first->readAll()),
                           (QJsonObject{{"code", "23505"}, {"message", "duplicate key"}}));
        QCOMPARE(second->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        url.setPath("/unscripted");
        std::unique_ptr<QNetworkReply> third(send("GET", url));
        QCOMPARE(third->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }

    void heldRequestsAnswerLater()
    {
        FakeBackend backend;
        backend.setHandler([](const RecordedRequest &) { return std::nullopt; });
        QUrl url = backend.url();
        url.setPath("/auth/v1/token");
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = m_nam.post(request, QByteArray("{}"));
        QVERIFY(backend.waitForRequests(1));
        QTRY_COMPARE(backend.heldCount(), 1);
        QVERIFY(!reply->isFinished());
        backend.answerHeld(ScriptedResponse::json(QJsonObject{{"access_token", "t"}}));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || finished.wait(5000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();
    }

    void misbehavingAnswersOnTheWire_data()
    {
        QTest::addColumn<int>("delivery");
        QTest::addColumn<QByteArray>("received");
        const ScriptedResponse whole = ScriptedResponse::json(QJsonArray{QJsonObject{{"id", "A"}}});
        const QByteArray head = "HTTP/1.1 200 Scripted\r\nContent-Type: application/json\r\nContent-Length: 12\r\n\r\n";
        QTest::newRow("cut short") << int(ScriptedResponse::Delivery::CutShort) << head + whole.body.left(5);
        QTest::newRow("dropped") << int(ScriptedResponse::Delivery::Dropped) << QByteArray();
        QTest::newRow("trickled") << int(ScriptedResponse::Delivery::Trickled) << head + whole.body;
    }

    void misbehavingAnswersOnTheWire()
    {
        QFETCH(int, delivery);
        QFETCH(QByteArray, received);
        FakeBackend backend;
        ScriptedResponse answer = ScriptedResponse::json(QJsonArray{QJsonObject{{"id", "A"}}});
        answer.delivery = ScriptedResponse::Delivery(delivery);
        answer.keptBytes = 5;
        backend.enqueue("GET", "/x", answer);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, backend.port());
        QVERIFY(socket.waitForConnected(5000));
        socket.write("GET /x HTTP/1.1\r\nHost: localhost\r\n\r\n");
        QByteArray bytes;
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] { bytes += socket.readAll(); });
        if (answer.delivery == ScriptedResponse::Delivery::Trickled)
            QTRY_COMPARE(bytes.size(), received.size()); // and the connection stays open
        else
            QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(bytes, received);
        QCOMPARE(backend.requests().size(), 1);
    }

    void webSocketFramesBothWays()
    {
        FakeBackend backend;
        QUrl url = backend.url();
        url.setScheme("ws");
        url.setPath("/realtime/v1/websocket");
        url.setQuery("apikey=anon&vsn=1.0.0");
        QWebSocket client;
        QSignalSpy connected(&client, &QWebSocket::connected);
        QSignalSpy received(&client, &QWebSocket::textMessageReceived);
        client.open(url);
        QVERIFY(connected.wait(5000));
        QVERIFY(backend.waitForWebSockets(1));
        QCOMPARE(backend.webSockets().first()->requestUrl().query(), QStringLiteral("apikey=anon&vsn=1.0.0"));
        client.sendTextMessage(R"({"event":"phx_join"})");
        QVERIFY(backend.waitForFrames(1));
        QCOMPARE(backend.receivedFrames(), QStringList{R"({"event":"phx_join"})"});
        backend.sendFrame(0, R"({"event":"phx_reply"})");
        QVERIFY(received.wait(5000));
        QCOMPARE(received.first().first().toString(), QStringLiteral(R"({"event":"phx_reply"})"));

        QSignalSpy disconnected(&client, &QWebSocket::disconnected);
        backend.dropWebSocket(0);
        QVERIFY(disconnected.wait(5000));
    }
};

QTEST_GUILESS_MAIN(TestFakeBackend)
#include "tst_fakebackend.moc"
