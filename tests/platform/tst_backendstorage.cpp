#include "BackendTestClient.h"
#include "JsonAssert.h"
#include "StorageURL.h"
#include "WarningGuard.h"

#include <QJsonArray>
#include <QTest>

class TestBackendStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void uploadSendsBytesAndHeaders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("upsert");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("expectedPath");
        QTest::newRow("new object") << "U1/S1.png" << false << "POST" << "/storage/v1/object/screenshots/U1/S1.png";
        QTest::newRow("leading slash dropped, replace")
            << "/U1/S1.png" << true << "PUT" << "/storage/v1/object/screenshots/U1/S1.png";
        QTest::newRow("reserved characters stay in their piece")
            << "U1/a b?c#d.png" << false << "POST" << "/storage/v1/object/screenshots/U1/a b?c#d.png";
    }

    void uploadSendsBytesAndHeaders()
    {
        QFETCH(QString, path);
        QFETCH(bool, upsert);
        QFETCH(QString, method);
        QFETCH(QString, expectedPath);
        FakeBackend fake;
        fake.setHandler([](const RecordedRequest &) { return ScriptedResponse::json(QJsonObject{{"Key", "x"}}); });
        BackendTestClient c(fake);
        const QByteArray png("\x89PNG\r\n\x1a\n", 8);
        const UploadOptions options{.contentType = "image/png", .upsert = upsert};
        const StorageBucket bucket = c.client->storage("screenshots");
        const BackendResult result = upsert ? await(bucket.update(path, png, options))
                                            : await(bucket.upload(path, png, options));
        QVERIFY(result.has_value());
        const RecordedRequest r = fake.requests().value(0);
        QCOMPARE(r.method, method);
        QCOMPARE(r.path, expectedPath);
        QVERIFY(r.rawQuery.isEmpty());
        QCOMPARE(r.body, png);
        QCOMPARE(r.header("Content-Type"), QByteArray("image/png"));
        QCOMPARE(r.header("cache-control"), QByteArray("max-age=3600"));
        QCOMPARE(r.header("x-upsert"), upsert ? QByteArray("true") : QByteArray("false"));
        QCOMPARE(r.header("apikey"), QByteArray(testAnonKey));
        QCOMPARE(r.header("Authorization"), "Bearer " + QByteArray(testAnonKey));
    }

    void pathsThatWouldLeaveTheBucketAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("dot dot") << "U1/../../rest/v1/profiles";
        QTest::newRow("dot") << "U1/./x.png";
        QTest::newRow("empty piece") << "U1//x.png";
        QTest::newRow("empty") << "";
    }

    void pathsThatWouldLeaveTheBucketAreRefused()
    {
        QFETCH(QString, path);
        FakeBackend fake;
        BackendTestClient c(fake);
        const StorageBucket bucket = c.client->storage("screenshots");
        const BackendResult up = await(bucket.upload(path, "x"));
        QVERIFY(!up.has_value());
        QCOMPARE(up.error().kind, BackendErrorKind::InvalidArgument);
        const auto down = await(bucket.download(path));
        QVERIFY(!down.has_value());
        const BackendResult removed = await(bucket.remove({"U1/ok.png", path}));
        QVERIFY(!removed.has_value());
        QCOMPARE(fake.requests().size(), 0);
    }

    void downloadUsesTheAuthenticatedPath()
    {
        FakeBackend fake;
        ScriptedResponse bytes = ScriptedResponse::empty(200);
        bytes.body = "image-bytes";
        fake.on("GET", "/storage/v1/object/authenticated/portfolio/U1/item.jpg", bytes);
        BackendTestClient c(fake);
        const auto result = await(c.client->storage("portfolio").download("U1/item.jpg"));
        QVERIFY(result.has_value());
        QCOMPARE(result->body, QByteArray("image-bytes"));

        const auto missing = await(c.client->storage("portfolio").download("U1/none.jpg"));
        QVERIFY(!missing.has_value());
        QCOMPARE(missing.error().status, 404);
    }

    void removeSendsThePrefixes()
    {
        FakeBackend fake;
        fake.on("DELETE", "/storage/v1/object/screenshots", ScriptedResponse::json(QJsonArray{}));
        BackendTestClient c(fake);
        const BackendResult result = await(c.client->storage("screenshots").remove({"U1/S1.png", "/U1/S2.png"}));
        QVERIFY(result.has_value());
        const RecordedRequest r = fake.requests().value(0);
        QCOMPARE(r.method, "DELETE");
        QCOMPARE(r.path, "/storage/v1/object/screenshots");
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        VORLA_COMPARE_JSON(r.json(), (QJsonObject{{"prefixes", QJsonArray{"U1/S1.png", "U1/S2.png"}}}));
    }

    void functionsArePostedWithAJsonBody()
    {
        FakeBackend fake;
        fake.on("POST", "/functions/v1/extract-tokens", ScriptedResponse::json(QJsonObject{{"ok", true}}));
        BackendTestClient c(fake);
        const BackendResult result = await(c.client->invoke("extract-tokens", {{"sample_id", "S1"}}));
        QVERIFY(result.has_value());
        QCOMPARE(result->object.value("ok").toBool(), true);
        const RecordedRequest r = fake.requests().value(0);
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("apikey"), QByteArray(testAnonKey));
        QCOMPARE(r.header("Authorization"), "Bearer " + QByteArray(testAnonKey));
        VORLA_COMPARE_JSON(r.json(), (QJsonObject{{"sample_id", "S1"}}));

        fake.on("POST", "/functions/v1/broken",
                ScriptedResponse::error(502, "BOOT_ERROR", "Function failed to start").withHeader("x-relay-error", "true"));
        const BackendResult failed = await(c.client->invoke("broken", {}));
        QVERIFY(!failed.has_value());
        QCOMPARE(failed.error().status, 502);
        QVERIFY(failed.error().relayError);
    }

    void storageUrlsAreRecognised_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("bucket"); // empty: no match
        QTest::addColumn<QString>("path");
        const QString base = "https://p.example.co";
        QTest::newRow("public screenshot") << base + "/storage/v1/object/public/screenshots/U1/S1.png" << "screenshots" << "U1/S1.png";
        QTest::newRow("authenticated portfolio") << base + "/storage/v1/object/authenticated/portfolio/a/b.jpg" << "portfolio" << "a/b.jpg";
        QTest::newRow("avatars never") << base + "/storage/v1/object/public/avatars/a.png" << "" << "";
        QTest::newRow("bucket only") << base + "/storage/v1/object/public/screenshots" << "" << "";
        QTest::newRow("bucket and slash") << base + "/storage/v1/object/public/screenshots/" << "" << "";
        QTest::newRow("empty piece") << base + "/storage/v1/object/public/screenshots/a//b" << "" << "";
        QTest::newRow("dot dot") << base + "/storage/v1/object/public/screenshots/a/../b" << "" << "";
        QTest::newRow("encoded dot dot") << base + "/storage/v1/object/public/screenshots/a/%2E%2E/b" << "" << "";
        QTest::newRow("other host") << "https://evil.example/storage/v1/object/public/screenshots/a.png" << "" << "";
        QTest::newRow("other scheme") << "http://p.example.co/storage/v1/object/public/screenshots/a.png" << "" << "";
        QTest::newRow("explicit default port") << "https://p.example.co:443/storage/v1/object/public/screenshots/a.png" << "" << "";
        QTest::newRow("user info") << "https://u:p@p.example.co/storage/v1/object/public/screenshots/a.png" << "" << "";
    }

    void storageUrlsAreRecognised()
    {
        QFETCH(QString, url);
        QFETCH(QString, bucket);
        QFETCH(QString, path);
        const auto parsed = parseStorageObjectURL(QUrl(url), QUrl("https://p.example.co"));
        if (bucket.isEmpty()) {
            QVERIFY(!parsed.has_value());
        } else {
            QVERIFY(parsed.has_value());
            QCOMPARE(parsed->bucket, bucket);
            QCOMPARE(parsed->objectPath, path);
        }
    }
};

QTEST_GUILESS_MAIN(TestBackendStorage)
#include "tst_backendstorage.moc"
