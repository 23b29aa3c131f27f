// The transport on a network that misbehaves: answers cut short, connections dropped after
// the request, answers trickled a few bytes at a time, requests held and cancelled.
#include "BackendTestClient.h"
#include "WarningGuard.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QThread>

namespace {

QJsonArray rows(int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{{"id", QString::number(i)}, {"name", QStringLiteral("Sample %1").arg(i)}});
    return out;
}

QByteArray imageBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7);
    return bytes;
}

BackendRequest requestTo(const QString &method, const QString &path)
{
    BackendRequest request;
    request.method = method.toLatin1();
    request.encodedPath = path;
    if (method != QLatin1String("GET") && method != QLatin1String("DELETE")) {
        request.body = R"({"name":"Sunset"})";
        request.withHeader("Content-Type", "application/json");
    }
    return request;
}

BackendRequest cancellable(const QString &method, const QString &path)
{
    BackendRequest request = requestTo(method, path);
    request.cancel = CancelToken::create();
    return request;
}

void verifyTransportFailure(const BackendResult &result)
{
    QVERIFY(!result.has_value());
    QCOMPARE(result.error().kind, BackendErrorKind::Network);
    QCOMPARE(result.error().status, 0);
    QVERIFY(result.error().isRetryable());
}

} // namespace

class TestBackendWire : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void aCutShortAnswerFailsWhateverItsStatus_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("rows read") << "GET" << "/rest/v1/samples" << 200;
        QTest::newRow("row insert") << "POST" << "/rest/v1/samples" << 201;
        QTest::newRow("row update") << "PATCH" << "/rest/v1/samples" << 200;
        QTest::newRow("row delete") << "DELETE" << "/rest/v1/samples" << 200;
        QTest::newRow("screenshot upload") << "POST" << "/storage/v1/object/screenshots/u/s.png" << 200;
        QTest::newRow("refusal") << "POST" << "/rest/v1/samples" << 409;
    }

    void aCutShortAnswerFailsWhateverItsStatus()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        FakeBackend fake;
        ScriptedResponse answer = ScriptedResponse::json(rows(40), status);
        fake.enqueue(method, path, answer.cutShortAfter(answer.body.size() / 2));
        BackendTestClient c(fake);
        const BackendResult result = await(c.client->transport()->send(requestTo(method, path)));
        verifyTransportFailure(result);
    }

    void aDownloadCutShortIsNoImage()
    {
        FakeBackend fake;
        const QByteArray image = imageBytes(4008);
        ScriptedResponse answer;
        answer.body = image;
        answer.withHeader("Content-Type", "image/png");
        fake.enqueue("GET", "/storage/v1/object/authenticated/screenshots/u/s.png", answer.cutShortAfter(2004));
        BackendTestClient c(fake);
        const BackendResult result = await(c.client->storage("screenshots").download("u/s.png"));
        verifyTransportFailure(result);
    }

    void aTrickledAnswerArrivesWhole()
    {
        FakeBackend fake;
        fake.enqueue("GET", "/rest/v1/samples", ScriptedResponse::json(rows(40)).trickled());
        ScriptedResponse image;
        image.body = imageBytes(4008);
        fake.enqueue("GET", "/storage/v1/object/authenticated/screenshots/u/s.png", image.trickled());
        BackendTestClient c(fake);

        const BackendResult read = await(c.client->from("samples").select().execute());
        QVERIFY(read.has_value());
        QCOMPARE(read->rows, rows(40));
        const BackendResult download = await(c.client->storage("screenshots").download("u/s.png"));
        QVERIFY(download.has_value());
        QCOMPARE(download->body, image.body);
    }

    void aCompressedAnswerIsReadWhole()
    {
        // Content-Length counts the compressed bytes: the body Qt hands over is longer.
        FakeBackend fake;
        ScriptedResponse answer = ScriptedResponse::json(rows(40));
        answer.body = qCompress(answer.body).mid(4); // a zlib stream, as "deflate" sends it
        answer.withHeader("Content-Encoding", "deflate");
        fake.enqueue("GET", "/rest/v1/samples", answer);
        BackendTestClient c(fake);
        const BackendResult read = await(c.client->from("samples").select().execute());
        QVERIFY(read.has_value());
        QCOMPARE(read->rows, rows(40));
    }

    // Answers of more than 64 kB come in many pieces and are joined and parsed off the GUI
    // thread; the rows must come out the same, and a piece missing must still show.
    void aLongAnswerIsReadWhole_data()
    {
        QTest::addColumn<QString>("delivery");
        QTest::newRow("plain") << "plain";
        QTest::newRow("compressed") << "compressed";
        QTest::newRow("cut short") << "cut short";
    }

    void aLongAnswerIsReadWhole()
    {
        QFETCH(QString, delivery);
        const QJsonArray expected = rows(4000);
        ScriptedResponse answer = ScriptedResponse::json(expected);
        const QByteArray sent = answer.body;
        QVERIFY(sent.size() > 128 * 1024);
        if (delivery == QLatin1String("compressed")) {
            answer.body = qCompress(answer.body).mid(4);
            answer.withHeader("Content-Encoding", "deflate");
        } else if (delivery == QLatin1String("cut short")) {
            answer.cutShortAfter(answer.body.size() - 10);
        }
        FakeBackend fake;
        fake.enqueue("GET", "/rest/v1/samples", answer);
        BackendTestClient c(fake);
        const BackendResult read = await(c.client->from("samples").select().execute());
        if (delivery == QLatin1String("cut short")) {
            verifyTransportFailure(read);
            return;
        }
        QVERIFY(read.has_value());
        QCOMPARE(read->rows, expected);
        QCOMPARE(read->body, sent);
    }

    void aRowsAnswerThatIsNotJsonIsNoRows()
    {
        // A body that ends early without any sign on the wire (no length, no chunks) still
        // cannot pass for an empty page.
        FakeBackend fake;
        ScriptedResponse answer = ScriptedResponse::json(rows(40));
        answer.body.chop(answer.body.size() / 2);
        fake.enqueue("GET", "/rest/v1/samples", answer);
        fake.enqueue("POST", "/rest/v1/samples", answer);
        BackendTestClient c(fake);
        const BackendResult read = await(c.client->from("samples").select().execute());
        QVERIFY(!read.has_value());
        QCOMPARE(read.error().kind, BackendErrorKind::InvalidResponse);
        const BackendResult written = await(c.client->from("samples").insert(QJsonObject{{"id", "1"}}).select().execute());
        QVERIFY(!written.has_value());
        QCOMPARE(written.error().kind, BackendErrorKind::InvalidResponse);
    }

    void aWriteIsNeverSentTwice_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("row insert") << "POST" << "/rest/v1/design_ratings";
        QTest::newRow("row update") << "PATCH" << "/rest/v1/samples";
        QTest::newRow("remote procedure") << "POST" << "/rest/v1/rpc/record_platform_session";
        QTest::newRow("screenshot upload") << "POST" << "/storage/v1/object/screenshots/u/s.png";
        QTest::newRow("edge function") << "POST" << "/functions/v1/generate-profile";
        QTest::newRow("session refresh") << "POST" << "/auth/v1/token";
    }

    void aWriteIsNeverSentTwice()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        FakeBackend fake;
        fake.enqueue(method, path, ScriptedResponse::dropped());
        fake.on(method, path, ScriptedResponse::json(QJsonArray{QJsonObject{{"id", "1"}}}, 201));
        BackendTestClient c(fake);
        const BackendResult result = await(c.client->transport()->send(requestTo(method, path)));
        verifyTransportFailure(result);
        QCOMPARE(fake.requestsTo(method, path).size(), 1);
    }

    void aReadIsAskedAgainAfterADrop()
    {
        FakeBackend fake;
        fake.enqueue("GET", "/rest/v1/samples", ScriptedResponse::dropped());
        fake.on("GET", "/rest/v1/samples", ScriptedResponse::json(rows(3)));
        BackendTestClient c(fake);
        const BackendResult result = await(c.client->from("samples").select().execute());
        QVERIFY(result.has_value());
        QCOMPARE(result->rows, rows(3));
        QCOMPARE(fake.requestsTo("GET", "/rest/v1/samples").size(), 2);
    }

    void cancellingAHeldRequestEndsIt()
    {
        FakeBackend fake;
        fake.enqueue("POST", "/rest/v1/samples", ScriptedResponse::held());
        BackendTestClient c(fake);
        const BackendRequest request = cancellable("POST", "/rest/v1/samples");
        QCoro::Task<BackendResult> task = c.client->transport()->send(request);
        QTRY_COMPARE(fake.heldCount(), 1);
        request.cancel.cancel();
        const BackendResult result = await(std::move(task));
        QVERIFY(!result.has_value());
        QCOMPARE(result.error().kind, BackendErrorKind::Cancelled);
    }

    void cancellingAfterTheAnswerCameIsQuiet()
    {
        // The answer is on its way to the reply when the caller gives up (a sync run whose
        // other read failed cancels this one): Qt must not be told to abort a reply it has
        // already ended.
        FakeBackend fake;
        fake.on("GET", "/rest/v1/projects", ScriptedResponse::error(404, "PGRST", "no route"));
        BackendTestClient c(fake);
        const BackendRequest request = cancellable("GET", "/rest/v1/projects");
        QCoro::Task<BackendResult> task = c.client->transport()->send(request);
        QVERIFY(fake.waitForRequests(1));
        // Qt's network thread takes the answer in while this thread looks away.
        QThread::msleep(50);
        request.cancel.cancel();
        const BackendResult result = await(std::move(task));
        QVERIFY(!result.has_value()); // cancelled, or the refusal when it ended first
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

QTEST_GUILESS_MAIN(TestBackendWire)
#include "tst_backendwire.moc"
