#include "BackendRoundTrip.h"
#include "BackendTestClient.h"
#include "ImageFixtures.h"
#include "ScreenshotCacheService.h"
#include "UuidText.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QUuid sampleA = *UuidText::parse(u"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB");

ScriptedResponse imageResponse(const QByteArray &bytes)
{
    ScriptedResponse response = ScriptedResponse::empty(200);
    response.body = bytes;
    return response.withHeader("Content-Type", "image/png");
}

QString downloadPath(const QString &objectPath)
{
    return QStringLiteral("/storage/v1/object/authenticated/screenshots/") + objectPath;
}

struct CacheFixture
{
    FakeBackend fake;
    BackendTestClient backend{fake};
    QTemporaryDir folder;
    std::unique_ptr<ScreenshotCacheService> cache = make();

    std::unique_ptr<ScreenshotCacheService> make()
    {
        return std::make_unique<ScreenshotCacheService>(ScreenshotCacheService::Environment{
            [this] { return backend.client.get(); }, folder.path() + QStringLiteral("/ScreenshotCache")});
    }
    QString file(const QUuid &id) const { return cache->cacheDirectory() + u'/' + ScreenshotCacheService::cacheFileName(id); }
};

} // namespace

class TestScreenshotCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesAndKeys()
    {
        QCOMPARE(ScreenshotCacheService::cacheFileName(sampleA), QStringLiteral("6f1c2d3e-4a5b-4c6d-8e7f-0123456789ab.png"));
        QCOMPARE(ScreenshotCacheService::thumbnailKey(sampleA, 300), QStringLiteral("6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB@300"));
        QVERIFY(ScreenshotCacheService::defaultEnvironment().cacheDirectory.endsWith(
            QStringLiteral("/app.vorla.desktop/ScreenshotCache")));
    }

    // Memory, then disk, then the bucket; a download is kept on disk, private to the user.
    void imageComesFromMemoryDiskOrDownload()
    {
        CacheFixture f;
        const QString path = QStringLiteral("u1/6f1c2d3e-4a5b-4c6d-8e7f-0123456789ab.png");
        f.fake.on("GET", downloadPath(path), imageResponse(pngBytes(320, 200)));

        const auto first = await(f.cache->image(sampleA, path));
        QVERIFY(first.has_value());
        QCOMPARE(first->size(), QSize(320, 200));
        QCOMPARE(f.fake.requests().size(), 1);
        QTRY_VERIFY(QFile::exists(f.file(sampleA)));
        QCOMPARE(QFile(f.file(sampleA)).permissions() & 0x0077, QFileDevice::Permissions());

        QVERIFY(await(f.cache->image(sampleA, path)).has_value()); // memory
        auto fresh = f.make();
        std::swap(f.cache, fresh);
        QVERIFY(await(f.cache->image(sampleA, path)).has_value()); // disk
        QCOMPARE(f.fake.requests().size(), 1);
    }

    void absentPathOrFailureGivesNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        QTest::newRow("no path") << std::optional<QString>() << 200 << 0;
        QTest::newRow("empty path") << std::optional<QString>(QString()) << 200 << 0;
        QTest::newRow("missing object") << std::optional<QString>(QStringLiteral("u1/x.png")) << 404 << 1;
        QTest::newRow("path leaving the bucket") << std::optional<QString>(QStringLiteral("u1/../../x.png")) << 200 << 0;
    }

    void absentPathOrFailureGivesNothing()
    {
        QFETCH(std::optional<QString>, path);
        QFETCH(int, status);
        QFETCH(int, requests);
        CacheFixture f;
        f.fake.setHandler([status](const RecordedRequest &) {
            ScriptedResponse response = imageResponse(pngBytes(10, 10));
            response.status = status;
            return std::optional(response);
        });
        QVERIFY(!await(f.cache->image(sampleA, path)).has_value());
        QVERIFY(!await(f.cache->thumbnail(sampleA, path, 100)).has_value());
        QCOMPARE(f.fake.requests().size(), requests * 2);
        QVERIFY(!QFile::exists(f.file(sampleA)));
    }

    // Decoded straight to the size, kept under "<id>@<size>", and not in the full-image cache.
    void thumbnailsAreScaledAndKeptApart()
    {
        CacheFixture f;
        const QString path = QStringLiteral("u1/a.png");
        f.fake.on("GET", downloadPath(path), imageResponse(pngBytes(1440, 900)));
        const auto thumb = await(f.cache->thumbnail(sampleA, path, 300));
        QVERIFY(thumb.has_value());
        QCOMPARE(thumb->size(), QSize(300, 188));
        QVERIFY(await(f.cache->thumbnail(sampleA, path, 300)).has_value());
        QCOMPARE(f.fake.requests().size(), 1);

        QTRY_VERIFY(QFile::exists(f.file(sampleA)));
        QVERIFY(QFile::remove(f.file(sampleA)));
        QVERIFY(await(f.cache->image(sampleA, path)).has_value()); // not cached by the thumbnail
        QCOMPARE(f.fake.requests().size(), 2);
    }

    // A thumbnail made once is kept in the cache folder at its size: a later service shows it
    // without the screenshot; one kept for another size is not used for a smaller one.
    void thumbnailsMadeOnceAreKeptOnDisk_data()
    {
        QTest::addColumn<bool>("opaque");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("opaque") << true << QByteArray("jpeg");
        QTest::newRow("transparent") << false << QByteArray("png");
    }
    void thumbnailsMadeOnceAreKeptOnDisk()
    {
        QFETCH(bool, opaque);
        QFETCH(QByteArray, format);
        CacheFixture f;
        const QString path = QStringLiteral("u1/a.png");
        QImage picture(1440, 900, QImage::Format_ARGB32);
        picture.fill(opaque ? QColor(40, 90, 200) : QColor(40, 90, 200, 120));
        f.fake.on("GET", downloadPath(path), imageResponse(pngOf(picture)));
        QVERIFY(await(f.cache->thumbnail(sampleA, path, 300)).has_value());
        const QString kept = f.cache->cacheDirectory() + u'/' + ScreenshotCacheService::thumbnailFileName(sampleA, 300);
        QCOMPARE(kept, f.cache->cacheDirectory() + QStringLiteral("/6f1c2d3e-4a5b-4c6d-8e7f-0123456789ab@300.thumb"));
        const QString screenshot = f.file(sampleA);
        f.cache.reset(); // its writes finish
        QCOMPARE(QImageReader(kept).format(), format);
        QCOMPARE(QFile(kept).permissions() & 0x0077, QFileDevice::Permissions());

        QVERIFY(QFile::remove(screenshot));
        f.fake.on("GET", downloadPath(path), ScriptedResponse::empty(500));
        f.cache = f.make();
        const auto again = await(f.cache->thumbnail(sampleA, path, 300));
        QVERIFY(again.has_value());
        QCOMPARE(again->size(), QSize(300, 188));
        QCOMPARE(again->pixelColor(150, 90).alpha(), opaque ? 255 : 120);
        QCOMPARE(f.fake.requests().size(), 1);

        QVERIFY(!await(f.cache->thumbnail(sampleA, path, 200)).has_value()); // needs the screenshot again
        QCOMPARE(f.fake.requests().size(), 2);
    }

    void loadsOfTheSameScreenshotJoin()
    {
        CacheFixture f;
        f.fake.setHandler([](const RecordedRequest &) { return std::optional<ScriptedResponse>(); });
        auto one = launch(f.cache->image(sampleA, QStringLiteral("u1/a.png")));
        auto two = launch(f.cache->image(sampleA, QStringLiteral("u1/a.png")));
        QVERIFY(f.fake.waitForRequests(1));
        QVERIFY(BackendRoundTrip::roundTrip(f.backend.client->transport()));
        QCOMPARE(f.fake.requests().size(), 1);
        f.fake.answerHeld(imageResponse(pngBytes(40, 30)));
        QTRY_VERIFY(one->has_value() && two->has_value());
        QVERIFY(one->value().has_value() && two->value().has_value());
    }

    void atMostSixLoadsRunAtOnce()
    {
        CacheFixture f;
        f.fake.setHandler([](const RecordedRequest &) { return std::optional<ScriptedResponse>(); });
        std::vector<std::shared_ptr<std::optional<std::optional<QImage>>>> results;
        for (int i = 0; i < 10; ++i)
            results.push_back(launch(f.cache->thumbnail(QUuid::createUuid(), QStringLiteral("u1/%1.png").arg(i), 64)));
        QVERIFY(f.fake.waitForRequests(6));
        // Every load has asked for its turn once four wait; the network manager opens six
        // connections to a host, so a round trip behind six held requests would wait for them.
        QTRY_COMPARE(f.cache->waitingLoads(), 4);
        QCOMPARE(f.fake.requests().size(), 6);
        QCOMPARE(f.cache->activeLoads(), 6);
        QCOMPARE(f.cache->waitingLoads(), 4);

        f.fake.answerHeld(imageResponse(pngBytes(20, 20)));
        QVERIFY(f.fake.waitForRequests(7));
        QTRY_COMPARE(f.cache->waitingLoads(), 3);
        QCOMPARE(f.fake.requests().size(), 7);
        while (f.fake.requests().size() < 10 || f.fake.heldCount() > 0) {
            if (f.fake.heldCount() > 0)
                f.fake.answerHeld(imageResponse(pngBytes(20, 20)));
            else
                QVERIFY(f.fake.waitForRequests(int(f.fake.requests().size()) + 1));
        }
        for (const auto &result : results)
            QTRY_VERIFY(result->has_value() && result->value().has_value());
        QTRY_COMPARE(f.cache->activeLoads(), 0);
    }

    // A thumbnail made before shows while every load's turn is taken by slow downloads.
    void madeThumbnailsDoNotWaitForDownloads()
    {
        CacheFixture f;
        const QString path = QStringLiteral("u1/a.png");
        f.fake.on("GET", downloadPath(path), imageResponse(pngOf(QImage(QSize(1440, 900), QImage::Format_RGB32))));
        QVERIFY(await(f.cache->thumbnail(sampleA, path, 300)).has_value());
        const QString screenshot = f.file(sampleA);
        f.cache.reset(); // its writes finish
        QVERIFY(QFile::remove(screenshot));
        f.cache = f.make();

        f.fake.setHandler([](const RecordedRequest &) { return std::optional<ScriptedResponse>(); });
        std::vector<std::shared_ptr<std::optional<std::optional<QImage>>>> held;
        for (int i = 0; i < 6; ++i)
            held.push_back(launch(f.cache->thumbnail(QUuid::createUuid(), QStringLiteral("u1/%1.png").arg(i), 300)));
        QVERIFY(f.fake.waitForRequests(7));
        QCOMPARE(f.cache->activeLoads(), 6);
        const auto made = await(f.cache->thumbnail(sampleA, path, 300));
        QVERIFY(made.has_value());
        QCOMPARE(made->size(), QSize(300, 188));
        QCOMPARE(f.fake.requests().size(), 7);
        while (f.fake.heldCount() > 0)
            f.fake.answerHeld(imageResponse(pngBytes(20, 20)));
        for (const auto &result : held)
            QTRY_VERIFY(result->has_value());
    }

    // A load in flight when the cache is cleared leaves nothing behind, in memory or on disk.
    void clearAllDuringALoad()
    {
        CacheFixture f;
        const QUuid other = QUuid::createUuid();
        f.fake.on("GET", downloadPath("u1/old.png"), imageResponse(pngBytes(30, 30)));
        QVERIFY(await(f.cache->image(other, QStringLiteral("u1/old.png"))).has_value());
        QTRY_VERIFY(QFile::exists(f.file(other)));
        QFile stray(f.cache->cacheDirectory() + QStringLiteral("/stray.tmp"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.close();

        f.fake.setHandler([](const RecordedRequest &) { return std::optional<ScriptedResponse>(); });
        auto inFlight = launch(f.cache->image(sampleA, QStringLiteral("u1/new.png")));
        QVERIFY(f.fake.waitForRequests(2));
        auto cleared = launch(f.cache->clearAll());
        QTRY_VERIFY(cleared->has_value());
        QVERIFY(QDir(f.cache->cacheDirectory()).entryList(QDir::Files | QDir::Hidden).isEmpty());

        f.fake.answerHeld(imageResponse(pngBytes(30, 30)));
        QTRY_VERIFY(inFlight->has_value());
        QVERIFY(!inFlight->value().has_value()); // discarded
        auto flushed = launch(f.cache->clearAll()); // runs after any queued write
        QTRY_VERIFY(flushed->has_value());
        QVERIFY(!QFile::exists(f.file(sampleA)));

        // The memory cache was emptied too: the old screenshot is fetched again.
        f.fake.setHandler({});
        QVERIFY(await(f.cache->image(other, QStringLiteral("u1/old.png"))).has_value());
        QCOMPARE(f.fake.requestsTo("GET", downloadPath("u1/old.png")).size(), 2);
    }
};

QTEST_MAIN(TestScreenshotCache)
#include "tst_screenshotcache.moc"
