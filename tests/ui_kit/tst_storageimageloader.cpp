#include "BackendRoundTrip.h"
#include "BackendTestClient.h"
#include "ImageFixtures.h"
#include "StorageImageLoader.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

namespace {

ScriptedResponse imageResponse(const QByteArray &bytes)
{
    ScriptedResponse response = ScriptedResponse::empty(200);
    response.body = bytes;
    return response.withHeader("Content-Type", "image/png");
}

// A loader against the fake backend whose signed-in user is whatever `user` holds.
struct LoaderFixture
{
    FakeBackend fake;
    BackendTestClient backend{fake};
    QString user = QStringLiteral("8d3c1a9e-0000-4000-8000-000000000001");
    std::unique_ptr<StorageImageLoader> loader;

    LoaderFixture()
    {
        StorageImageLoader::Environment environment;
        environment.backend = [this] { return backend.client.get(); };
        environment.currentUserId = [this] { return user; };
        loader = std::make_unique<StorageImageLoader>(environment);
    }

    QUrl url(const QString &path) const { return QUrl(fake.url().toString() + path); }
};

} // namespace

class TestStorageImageLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cacheKeyNamesUserSizeAndUrl()
    {
        const QUrl url(QStringLiteral("https://cdn.example.com/a%20b.png"));
        QCOMPARE(StorageImageLoader::cacheKey("U1", url, 300), QStringLiteral("U1|300|https://cdn.example.com/a%20b.png"));
        QCOMPARE(StorageImageLoader::cacheKey("U1", url, std::nullopt), QStringLiteral("U1|full|https://cdn.example.com/a%20b.png"));
        QCOMPARE(StorageImageLoader::cacheKey("U1", url, 0), StorageImageLoader::cacheKey("U1", url, std::nullopt));
        QCOMPARE(StorageImageLoader::cacheKey("", url, 300), QStringLiteral("|300|https://cdn.example.com/a%20b.png"));
    }

    // An image is cached for the user, URL and size it was loaded with, and only those.
    void cachedImagesAreKeyedByUserUrlAndSize()
    {
        LoaderFixture f;
        f.fake.on("GET", "/img/a.png", imageResponse(pngBytes(600, 300)));
        const QUrl a = f.url("/img/a.png");
        const StorageImageResult loaded = await(f.loader->image(a, 120));
        QVERIFY(loaded.has_value());
        QCOMPARE(loaded->size(), QSize(120, 60)); // straight to the requested size

        QVERIFY(f.loader->cachedImage(a, 120).has_value());
        QVERIFY(!f.loader->cachedImage(a, 240).has_value());
        QVERIFY(!f.loader->cachedImage(a, std::nullopt).has_value());
        QVERIFY(!f.loader->cachedImage(f.url("/img/a.png?v=2"), 120).has_value());
        const QString first = f.user;
        f.user = QStringLiteral("another-user");
        QVERIFY(!f.loader->cachedImage(a, 120).has_value());
        f.user = first;

        // Served from the cache: no second request.
        const StorageImageResult again = await(f.loader->image(a, 120));
        QVERIFY(again.has_value());
        QCOMPARE(f.fake.requests().size(), 1);
        // Full size is another entry.
        const StorageImageResult full = await(f.loader->image(a, std::nullopt));
        QCOMPARE(full->size(), QSize(600, 300));
        QCOMPARE(f.fake.requests().size(), 2);
        QCOMPARE(f.loader->cachedCount(), 2);
    }

    // The raster painter waits for jobs of its own on Qt's global pool while it draws a
    // frame: pictures are decoded elsewhere, so a frame never queues behind them, and a queue
    // of frames' jobs never holds a picture back.
    void picturesAreDecodedWhileTheGlobalPoolIsBusy()
    {
        LoaderFixture f;
        f.fake.on("GET", "/img/busy.png", imageResponse(pngBytes(400, 200)));
        QThreadPool *global = QThreadPool::globalInstance();
        QSemaphore release;
        const int blockers = global->maxThreadCount();
        for (int n = 0; n < blockers; ++n)
            global->start([&release] { release.acquire(); });
        const auto unblock = qScopeGuard([&] {
            release.release(blockers);
            global->waitForDone();
        });
        auto loaded = launch(f.loader->image(f.url("/img/busy.png"), 100));
        QTRY_VERIFY(loaded->has_value());
        QCOMPARE(global->activeThreadCount(), blockers);
        QCOMPARE((*loaded)->value().size(), QSize(100, 50));
    }

    void requestsForTheSameKeyJoinOneLoad()
    {
        LoaderFixture f;
        f.fake.setHandler([](const RecordedRequest &) { return std::optional<ScriptedResponse>(); });
        const QUrl url = f.url("/img/joined.png");
        auto first = launch(f.loader->image(url, 64));
        auto second = launch(f.loader->image(url, 64));
        auto otherSize = launch(f.loader->image(url, 32));
        QVERIFY(f.fake.waitForRequests(2));
        QVERIFY(BackendRoundTrip::roundTrip(f.loader->findChild<QNetworkAccessManager *>(), f.fake.url()));
        QCOMPARE(f.fake.requests().size(), 2);
        QCOMPARE(f.loader->inFlightCount(), 2);

        f.fake.answerHeld(imageResponse(pngBytes(128, 128)));
        f.fake.answerHeld(imageResponse(pngBytes(128, 128)));
        QTRY_VERIFY(first->has_value() && second->has_value() && otherSize->has_value());
        QCOMPARE((*first)->value().size(), QSize(64, 64));
        QCOMPARE((*second)->value().size(), QSize(64, 64));
        QCOMPARE((*otherSize)->value().size(), QSize(32, 32));
        QCOMPARE(f.loader->inFlightCount(), 0);
    }

    // One waiter giving up leaves the others their result; the last one stops the load.
    void cancellingAWaiter()
    {
        LoaderFixture f;
        f.fake.setHandler([](const RecordedRequest &) { return std::optional<ScriptedResponse>(); });
        const QUrl url = f.url("/img/c.png");
        const CancelToken leaving = CancelToken::create();
        auto gone = launch(f.loader->image(url, 50, leaving));
        auto staying = launch(f.loader->image(url, 50));
        QVERIFY(f.fake.waitForRequests(1));
        leaving.cancel();
        QTRY_VERIFY(gone->has_value());
        QCOMPARE((*gone)->error(), StorageImageError::Cancelled);
        f.fake.answerHeld(imageResponse(pngBytes(100, 100)));
        QTRY_VERIFY(staying->has_value());
        QVERIFY((*staying)->has_value());

        const CancelToken alone = CancelToken::create();
        auto lone = launch(f.loader->image(f.url("/img/d.png"), 50, alone));
        QVERIFY(f.fake.waitForRequests(2));
        alone.cancel();
        QTRY_VERIFY(lone->has_value());
        QCOMPARE((*lone)->error(), StorageImageError::Cancelled);
        QTRY_COMPARE(f.loader->inFlightCount(), 0);
        QVERIFY(!f.loader->cachedImage(f.url("/img/d.png"), 50));
    }

    // A loader that goes away stops every running load; each waiter hears of it.
    void destroyingTheLoaderEndsEveryRunningLoad()
    {
        LoaderFixture f;
        f.fake.setHandler([](const RecordedRequest &) { return std::optional<ScriptedResponse>(); });
        constexpr int loads = 60; // six reach the host, the others wait in the network queue
        std::vector<std::shared_ptr<std::optional<StorageImageResult>>> waiting;
        for (int i = 0; i < loads; ++i)
            waiting.push_back(launch(f.loader->image(f.url(QStringLiteral("/img/gone-%1.png").arg(i)), 32)));
        QVERIFY(f.fake.waitForRequests(6));
        QCOMPARE(f.loader->inFlightCount(), loads);

        f.loader.reset();
        for (const auto &result : waiting) {
            QTRY_VERIFY(result->has_value());
            QCOMPARE((*result)->error(), StorageImageError::Cancelled);
        }
    }

    void leastRecentlyUsedImageLeavesAt400()
    {
        LoaderFixture f;
        const QByteArray png = pngBytes(4, 4);
        f.fake.setHandler([png](const RecordedRequest &) { return std::optional(imageResponse(png)); });
        const auto url = [&f](int i) { return f.url(QStringLiteral("/img/%1.png").arg(i)); };
        for (int i = 0; i < StorageImageLoader::cacheLimit; ++i)
            QVERIFY(await(f.loader->image(url(i), std::nullopt)).has_value());
        QCOMPARE(f.loader->cachedCount(), 400);

        QVERIFY(f.loader->cachedImage(url(0), std::nullopt)); // used again: now the newest
        QVERIFY(await(f.loader->image(url(400), std::nullopt)).has_value());
        QCOMPARE(f.loader->cachedCount(), 400);
        QVERIFY(f.loader->cachedImage(url(0), std::nullopt));
        QVERIFY(!f.loader->cachedImage(url(1), std::nullopt));
        QVERIFY(f.loader->cachedImage(url(2), std::nullopt));
        QVERIFY(f.loader->cachedImage(url(400), std::nullopt));
    }

    void storageUrlsUseTheSignedInDownloadOthersAPlainGet_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expectedPath");
        QTest::addColumn<bool>("authenticated");
        QTest::newRow("public screenshot")
            << "/storage/v1/object/public/screenshots/u1/s1.png"
            << "/storage/v1/object/authenticated/screenshots/u1/s1.png" << true;
        QTest::newRow("authenticated portfolio")
            << "/storage/v1/object/authenticated/portfolio/u1/p%20one.png"
            << "/storage/v1/object/authenticated/portfolio/u1/p one.png" << true;
        QTest::newRow("avatars bucket is public: plain GET")
            << "/storage/v1/object/public/avatars/u1/a.png"
            << "/storage/v1/object/public/avatars/u1/a.png" << false;
        QTest::newRow("other path on the host") << "/images/x.png" << "/images/x.png" << false;
    }

    void storageUrlsUseTheSignedInDownloadOthersAPlainGet()
    {
        QFETCH(QString, path);
        QFETCH(QString, expectedPath);
        QFETCH(bool, authenticated);
        LoaderFixture f;
        const QByteArray png = pngBytes(10, 10);
        f.fake.setHandler([png](const RecordedRequest &) { return std::optional(imageResponse(png)); });
        const StorageImageResult result = await(f.loader->image(f.url(path), std::nullopt));
        QVERIFY(result.has_value());
        QCOMPARE(f.fake.requests().size(), 1);
        const RecordedRequest request = f.fake.requests().first();
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.path, expectedPath);
        QCOMPARE(request.hasHeader("apikey"), authenticated);
        QCOMPARE(request.hasHeader("Authorization"), authenticated);
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("url"); // "@" stands for the fake backend's address
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<StorageImageError>("error");
        QTest::addColumn<int>("requests");
        const QByteArray png = pngBytes(8, 8);
        QTest::newRow("plain 404") << "@/img/x.png" << 404 << QByteArray("missing") << StorageImageError::BadServerResponse << 1;
        QTest::newRow("plain 500") << "@/img/x.png" << 500 << QByteArray("oops") << StorageImageError::BadServerResponse << 1;
        QTest::newRow("storage 403")
            << "@/storage/v1/object/public/screenshots/u/x.png" << 403 << QByteArray("{}")
            << StorageImageError::BadServerResponse << 1;
        QTest::newRow("not an image") << "@/img/x.png" << 200 << QByteArray("<html>") << StorageImageError::NotAnImage << 1;
        QTest::newRow("local file") << "file:///etc/hostname" << 200 << png << StorageImageError::InvalidURL << 0;
        QTest::newRow("no url") << "" << 200 << png << StorageImageError::InvalidURL << 0;
    }

    void failuresAreReported()
    {
        QFETCH(QString, url);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(StorageImageError, error);
        QFETCH(int, requests);
        LoaderFixture f;
        f.fake.setHandler([status, body](const RecordedRequest &) {
            ScriptedResponse response = ScriptedResponse::empty(status);
            response.body = body;
            return std::optional(response);
        });
        const QUrl target(url.replace(QStringLiteral("@"), f.fake.url().toString()));
        const StorageImageResult result = await(f.loader->image(target, 100));
        QVERIFY(!result.has_value());
        QCOMPARE(result.error(), error);
        QCOMPARE(f.fake.requests().size(), requests);
        QCOMPARE(f.loader->cachedCount(), 0);
    }

    void accountChangeDuringALoadDiscardsIt_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("storage") << "/storage/v1/object/public/screenshots/u/x.png";
        QTest::newRow("plain") << "/img/x.png";
    }

    void accountChangeDuringALoadDiscardsIt()
    {
        QFETCH(QString, path);
        LoaderFixture f;
        f.fake.setHandler([](const RecordedRequest &) { return std::optional<ScriptedResponse>(); });
        auto result = launch(f.loader->image(f.url(path), 100));
        QVERIFY(f.fake.waitForRequests(1));
        f.user.clear(); // signed out while the request ran
        f.fake.answerHeld(imageResponse(pngBytes(20, 20)));
        QTRY_VERIFY(result->has_value());
        QCOMPARE((*result)->error(), StorageImageError::Cancelled);
        QCOMPARE(f.loader->cachedCount(), 0);
    }

    void removeAllEmptiesTheCacheAndKeepsRunningLoadsOut()
    {
        LoaderFixture f;
        const QByteArray png = pngBytes(20, 20);
        f.fake.on("GET", "/img/kept.png", imageResponse(png));
        QVERIFY(await(f.loader->image(f.url("/img/kept.png"), 10)).has_value());
        QCOMPARE(f.loader->cachedCount(), 1);

        f.fake.setHandler([](const RecordedRequest &) { return std::optional<ScriptedResponse>(); });
        auto running = launch(f.loader->image(f.url("/img/late.png"), 10));
        QVERIFY(f.fake.waitForRequests(2));
        f.loader->removeAll();
        QCOMPARE(f.loader->cachedCount(), 0);
        QCOMPARE(f.loader->inFlightCount(), 0);
        f.fake.answerHeld(imageResponse(png));
        QTRY_VERIFY(running->has_value());
        QVERIFY((*running)->has_value()); // the caller still gets its image…
        QCOMPARE(f.loader->cachedCount(), 0); // …but the emptied cache stays empty
    }
};

QTEST_MAIN(TestStorageImageLoader)
#include "tst_storageimageloader.moc"
