#include "BackendReadiness.h"
#include "DiscoverItem.h"
#include "FakeBackendSession.h"
#include "GlobeGeometry.h"
#include "GlobeThumbnailLoader.h"

#include <QCoroSignal>
#include <QScopeGuard>
#include <QJsonArray>
#include <QTimer>
#include <QTest>

// The welcome globe's pictures: the trending request, the thumbnail addresses, the loads in
// the server's order, the acceptance of eight or more and the tiles made from them.
namespace {

using FakeBackendSession::await;

const QUrl projectURL(QStringLiteral("https://project.example.com"));
const QUrl webHost(QStringLiteral("https://vorla.example.com"));

QJsonObject row(int i, const QString &path, bool motion = false)
{
    QJsonObject object{{"id", QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))},
                       {"name", QStringLiteral("Design %1").arg(i)},
                       {"screenshot_path", path.isEmpty() ? QJsonValue() : QJsonValue(path)},
                       {"motion", motion ? QJsonValue(QJsonObject{{"width", 1280}, {"height", 720}}) : QJsonValue()}};
    return object;
}

// `stills` still designs, then `motions` recordings (half with a motion record, half only
// under "motion/").
QJsonArray trending(int stills, int motions = 0)
{
    QJsonArray rows;
    for (int i = 0; i < stills; ++i)
        rows.append(row(i, QStringLiteral("u/%1.png").arg(i)));
    for (int i = 0; i < motions; ++i)
        rows.append(row(100 + i, QStringLiteral("motion/u/%1.mp4").arg(i), i % 2 == 0));
    return rows;
}

// A picture whose width tells which address it came from.
QImage pictureFor(const QUrl &url)
{
    const QString file = url.path().section(u'/', -1).section(u'.', 0, 0);
    QImage image(10 + file.toInt(), 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

// A loader on a fake backend whose pictures come from a script: the addresses asked for are
// recorded, the ones in `failing` fail, and with `reversed` the answers arrive last first.
struct LoaderRig
{
    LoaderRig()
    {
        GlobeThumbnailLoader::Environment environment;
        environment.backend = [this] { return session.client.get(); };
        environment.webHost = [] { return webHost; };
        environment.projectURL = [this] { return session.fake.url(); };
        environment.image = [this](QUrl url, int maxPixelSize, CancelToken) {
            asked.append(url);
            sizes.append(maxPixelSize);
            return answer(this, url, int(asked.size()) - 1);
        };
        loader = std::make_unique<GlobeThumbnailLoader>(environment);
    }

    // With `delayed` set, answer i waits delayed − i ticks: the last address is answered first.
    static QCoro::Task<StorageImageResult> answer(LoaderRig *rig, QUrl url, int index)
    {
        for (int i = index; i < rig->delayed; ++i)
            co_await qCoro(&rig->tick, &QTimer::timeout);
        rig->finished.append(index);
        if (rig->failing.contains(url.path().section(u'/', -1)))
            co_return std::unexpected(StorageImageError::Network);
        co_return pictureFor(url);
    }

    void answerTrending(const QJsonArray &rows)
    {
        session.fake.on(QStringLiteral("POST"), QStringLiteral("/rest/v1/rpc/get_trending_samples"),
                        ScriptedResponse::json(rows));
    }

    QList<int> widths(const QList<QImage> &images) const
    {
        QList<int> list;
        for (const QImage &image : images)
            list.append(image.width() - 10);
        return list;
    }

    FakeBackendSession::Session session{QString()};
    std::unique_ptr<GlobeThumbnailLoader> loader;
    QList<QUrl> asked;
    QList<int> sizes;
    QStringList failing;
    int delayed = 0;
    QList<int> finished;
    QTimer tick;
};

} // namespace

Q_DECLARE_METATYPE(ScriptedResponse)

class TestGlobeThumbnails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void renderAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("rendered");
        QTest::newRow("public object")
            << "https://project.example.com/storage/v1/object/public/screenshots/u/a.png"
            << "https://project.example.com/storage/v1/render/image/public/screenshots/u/a.png"
               "?width=420&height=600&quality=70&resize=contain";
        QTest::newRow("own query stays in front")
            << "https://project.example.com/storage/v1/object/public/screenshots/u/a.png?v=3"
            << "https://project.example.com/storage/v1/render/image/public/screenshots/u/a.png"
               "?v=3&width=420&height=600&quality=70&resize=contain";
        QTest::newRow("encoded path kept")
            << "https://project.example.com/storage/v1/object/public/screenshots/u/my%20shot.png"
            << "https://project.example.com/storage/v1/render/image/public/screenshots/u/my%20shot.png"
               "?width=420&height=600&quality=70&resize=contain";
        QTest::newRow("authenticated object") << "https://project.example.com/storage/v1/object/screenshots/u/a.png"
                                              << QString();
        QTest::newRow("web host poster") << "https://vorla.example.com/api/motion/x/media?kind=poster" << QString();
    }

    void renderAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, rendered);
        const std::optional<QUrl> url = GlobeThumbnailLoader::renderURL(QUrl(address));
        QCOMPARE(url ? url->toString(QUrl::FullyEncoded) : QString(), rendered);
    }

    void thumbnailsOfStillsOnly()
    {
        const auto decode = [](const QJsonArray &rows) {
            QList<DiscoverItem> items;
            for (const QJsonValue &value : rows)
                items.append(*DiscoverItem::fromJson(value));
            return items;
        };
        QJsonArray rows = trending(3, 2);
        rows.insert(1, row(50, QString())); // no screenshot: left out
        rows.insert(2, row(51, QStringLiteral(""))); // empty path: left out
        const QList<QUrl> urls = GlobeThumbnailLoader::thumbnailURLs(decode(rows), webHost, projectURL);
        QStringList texts;
        for (const QUrl &url : urls)
            texts.append(url.toString());
        QCOMPARE(texts, (QStringList{
                            "https://project.example.com/storage/v1/render/image/public/screenshots/u/0.png"
                            "?width=420&height=600&quality=70&resize=contain",
                            "https://project.example.com/storage/v1/render/image/public/screenshots/u/1.png"
                            "?width=420&height=600&quality=70&resize=contain",
                            "https://project.example.com/storage/v1/render/image/public/screenshots/u/2.png"
                            "?width=420&height=600&quality=70&resize=contain",
                        }));
    }

    void tilesRepeatThePictures_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QList<int>>("tiles");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("12 pictures") << 12 << QList<int>{0, 12, 24, 29} << QList<int>{0, 0, 0, 5};
        QTest::newRow("5 pictures") << 5 << QList<int>{0, 4, 5, 29} << QList<int>{0, 4, 0, 4};
        QTest::newRow("40 pictures: the first 30") << 40 << QList<int>{0, 29} << QList<int>{0, 29};
    }

    void tilesRepeatThePictures()
    {
        QFETCH(int, pictures);
        QFETCH(QList<int>, tiles);
        QFETCH(QList<int>, shown);
        QList<QImage> images;
        for (int i = 0; i < pictures; ++i)
            images.append(QImage(1 + i, 1, QImage::Format_RGB32));
        const QList<GlobeTile> made = GlobeThumbnailLoader::makeTiles(images);
        QCOMPARE(made.size(), 30);
        for (int i = 0; i < tiles.size(); ++i) {
            const GlobeTile &tile = made.at(tiles.at(i));
            QCOMPARE(tile.id, tiles.at(i));
            QCOMPARE(tile.image.width() - 1, shown.at(i));
            QCOMPARE(tile.anchor, GlobeGeometry::anchors().at(tiles.at(i)));
        }
        QVERIFY(GlobeThumbnailLoader::makeTiles({}).isEmpty());
    }

    void acceptsEightOrMore_data()
    {
        QTest::addColumn<int>("stills");
        QTest::addColumn<int>("motions");
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<int>("loaded");
        QTest::newRow("30 rows, 6 recordings: 24 asked") << 24 << 6 << QStringList() << 24;
        QTest::newRow("8 thumbnails") << 8 << 0 << QStringList() << 8;
        QTest::newRow("7 thumbnails") << 7 << 0 << QStringList() << -1;
        QTest::newRow("10 asked, 3 fail") << 10 << 0 << QStringList{"2.png", "5.png", "9.png"} << -1;
        QTest::newRow("10 asked, 2 fail") << 10 << 0 << QStringList{"2.png", "5.png"} << 8;
    }

    void acceptsEightOrMore()
    {
        QFETCH(int, stills);
        QFETCH(int, motions);
        QFETCH(QStringList, failing);
        QFETCH(int, loaded);
        LoaderRig rig;
        rig.failing = failing;
        rig.answerTrending(trending(stills, motions));
        const std::optional<QList<QImage>> images = await(rig.loader->loadTrendingImages());

        const QList<RecordedRequest> requests = rig.session.fake.requestsTo("POST", "/rest/v1/rpc/get_trending_samples");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().body, QByteArray("{\"result_limit\":30,\"result_offset\":0}"));
        QCOMPARE(rig.asked.size(), stills);
        QCOMPARE(rig.asked.first().toString(),
                 rig.session.fake.url().toString()
                     + "/storage/v1/render/image/public/screenshots/u/0.png?width=420&height=600&quality=70&resize=contain");
        QCOMPARE(rig.sizes, QList<int>(stills, 600));
        if (loaded < 0) {
            QCOMPARE(images, std::nullopt);
            QCOMPARE(rig.loader->cachedImages(), std::nullopt);
            // The next globe asks again.
            await(rig.loader->loadTrendingImages());
            QCOMPARE(rig.session.fake.requestsTo("POST", "/rest/v1/rpc/get_trending_samples").size(), 2);
            return;
        }
        QVERIFY(images);
        QCOMPARE(images->size(), loaded);
        QCOMPARE(rig.loader->cachedImages()->size(), loaded);
        // The next globe starts with them and asks nothing.
        QCOMPARE(await(rig.loader->initialImages()).size(), loaded);
        QCOMPARE(await(rig.loader->loadTrendingImages())->size(), loaded);
        QCOMPARE(rig.session.fake.requestsTo("POST", "/rest/v1/rpc/get_trending_samples").size(), 1);
        QCOMPARE(rig.asked.size(), stills);
    }

    void picturesKeepTheServersOrder()
    {
        LoaderRig rig;
        rig.delayed = 10;
        rig.failing = {"3.png"};
        rig.answerTrending(trending(10));
        rig.tick.setInterval(0);
        rig.tick.start();
        const std::optional<QList<QImage>> images = await(rig.loader->loadTrendingImages());
        QCOMPARE(rig.finished, (QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
        QVERIFY(images);
        QCOMPARE(rig.widths(*images), (QList<int>{0, 1, 2, 4, 5, 6, 7, 8, 9}));
    }

    // At launch the globe shows before the app's local service has said where it listens: the
    // request waits for that, and nothing reads the endpoints meanwhile.
    void asksOnlyOnceTheBackendIsKnown()
    {
        LoaderRig rig;
        int backendReads = 0;
        GlobeThumbnailLoader::Environment environment;
        environment.backend = [&rig, &backendReads] {
            ++backendReads;
            return rig.session.client.get();
        };
        environment.webHost = [&backendReads] {
            ++backendReads;
            return webHost;
        };
        environment.projectURL = [&rig] { return rig.session.fake.url(); };
        environment.image = [&rig](QUrl url, int, CancelToken) { return LoaderRig::answer(&rig, url, 0); };
        GlobeThumbnailLoader loader(environment);
        rig.answerTrending(trending(8));
        BackendReadiness::shared().expect();
        const auto settled = qScopeGuard([] { BackendReadiness::shared().markReady(); });
        std::optional<std::optional<QList<QImage>>> images;
        const auto load = [](GlobeThumbnailLoader *loader, std::optional<std::optional<QList<QImage>>> *out) -> QCoro::Task<> {
            *out = co_await loader->loadTrendingImages();
        };
        load(&loader, &images);
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(backendReads, 0);
        QVERIFY(rig.session.fake.requestsTo("POST", "/rest/v1/rpc/get_trending_samples").isEmpty());

        BackendReadiness::shared().markReady();
        QTRY_VERIFY(images.has_value());
        QVERIFY(*images);
        QCOMPARE((*images)->size(), 8);
        QCOMPARE(rig.session.fake.requestsTo("POST", "/rest/v1/rpc/get_trending_samples").size(), 1);
    }

    void failedRequestsKeepThePictures_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::newRow("server error") << ScriptedResponse::error(500, "XX000", "boom");
        QTest::newRow("null answer") << ScriptedResponse::json(QJsonValue());
        QTest::newRow("row without id") << ScriptedResponse::json(QJsonArray{QJsonObject{{"name", "x"}}});
        QTest::newRow("dropped") << ScriptedResponse::dropped();
    }

    void failedRequestsKeepThePictures()
    {
        QFETCH(ScriptedResponse, answer);
        LoaderRig rig;
        rig.session.fake.on(QStringLiteral("POST"), QStringLiteral("/rest/v1/rpc/get_trending_samples"), answer);
        QCOMPARE(await(rig.loader->loadTrendingImages()), std::nullopt);
        QVERIFY(rig.asked.isEmpty());
        QCOMPARE(rig.loader->cachedImages(), std::nullopt);
    }

    void bundledPicturesStartTheGlobe()
    {
        const QList<QImage> fallback = await(GlobeThumbnailLoader::fallbackImages());
        QCOMPARE(fallback.size(), 5);
        QList<QSize> sizes;
        for (const QImage &image : fallback)
            sizes.append(image.size());
        QCOMPARE(sizes, (QList<QSize>{{480, 300}, {300, 600}, {480, 320}, {480, 300}, {400, 400}}));
        LoaderRig rig;
        QCOMPARE(await(rig.loader->initialImages()).size(), 5);
    }

    // Each bundled picture is its drawing as the SVG reader draws it: a changed drawing needs its
    // picture made again.
    void bundledPicturesAreTheirDrawings()
    {
        const QList<QImage> fallback = await(GlobeThumbnailLoader::fallbackImages());
        QCOMPARE(fallback.size(), 5);
        for (int k = 1; k <= 5; ++k) {
            const QString drawing = QStringLiteral(VORLA_ONBOARDING_SOURCE "/globe-%1.svg").arg(k);
            const QImage drawn = QImage(drawing).convertToFormat(QImage::Format_RGB32);
            QVERIFY2(!drawn.isNull(), qPrintable(drawing));
            QVERIFY2(fallback.at(k - 1).convertToFormat(QImage::Format_RGB32) == drawn, qPrintable(drawing));
        }
    }
};

QTEST_MAIN(TestGlobeThumbnails)
#include "tst_globethumbnails.moc"
