// The welcome globe of a new account against the real local service (in-process, demo community
// included): the trending designs, their thumbnails rendered by the storage server, and the
// globe's tiles made from them.

#include "BackendClient.h"
#include "GlobeThumbnailLoader.h"
#include "MemorySessionStorage.h"
#include "ServiceFixture.h"
#include "StorageImageLoader.h"
#include "AwaitTask.h"

#include <QCoroTask>
#include <QTest>

namespace {

} // namespace

class TestGlobeEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newAccountGetsRenderedThumbnails()
    {
        ServiceFixture fixture;
        QVERIFY2(fixture.start(), qPrintable(fixture.error));
        QVERIFY(await(fixture.service->seedDemoCommunity()));

        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = fixture.url();
        endpoints.backendAnonKey = fixture.anonKey();
        BackendOptions options;
        options.clock = &fixture.clock;
        BackendClient client(endpoints, std::make_shared<MemorySessionStorage>(), options);
        const auto signedUp = await(client.auth()->signUp(QStringLiteral("grace@example.com"), QStringLiteral("secret-pass")));
        QVERIFY2(signedUp.has_value(), qPrintable(signedUp ? QString() : signedUp.error().message));

        StorageImageLoader::Environment imageEnvironment;
        imageEnvironment.backend = [&client] { return &client; };
        imageEnvironment.currentUserId = [&client] { return client.auth()->currentUser()->id; };
        StorageImageLoader images(imageEnvironment);
        QList<QUrl> asked;
        GlobeThumbnailLoader::Environment environment;
        environment.backend = [&client] { return &client; };
        environment.projectURL = [&fixture] { return fixture.url(); };
        environment.webHost = [&fixture] { return fixture.url(); };
        environment.image = [&images, &asked](QUrl url, int maxPixelSize, CancelToken cancel) {
            asked.append(url);
            return images.image(url, maxPixelSize, cancel);
        };
        GlobeThumbnailLoader loader(environment);

        const std::optional<QList<QImage>> thumbnails = await(loader.loadTrendingImages());
        QVERIFY(thumbnails.has_value());
        QVERIFY2(thumbnails->size() >= GlobeThumbnailLoader::minimumAccepted, qPrintable(QString::number(thumbnails->size())));
        QCOMPARE(thumbnails->size(), asked.size());
        for (const QUrl &url : asked) {
            QVERIFY2(url.path().startsWith(QLatin1String("/storage/v1/render/image/public/screenshots/")),
                     qPrintable(url.toString()));
            QCOMPARE(url.query(), QStringLiteral("width=420&height=600&quality=70&resize=contain"));
        }
        for (const QImage &thumbnail : *thumbnails) {
            QVERIFY(!thumbnail.isNull());
            QVERIFY2(thumbnail.width() <= 420 && thumbnail.height() <= 600,
                     qPrintable(QStringLiteral("%1 × %2").arg(thumbnail.width()).arg(thumbnail.height())));
        }
        QCOMPARE(loader.cachedImages()->size(), thumbnails->size());

        const QList<GlobeTile> tiles = GlobeThumbnailLoader::makeTiles(*thumbnails);
        QCOMPARE(tiles.size(), 30);
        for (int i = 0; i < tiles.size(); ++i) {
            QCOMPARE(tiles.at(i).id, i);
            QCOMPARE(tiles.at(i).image, thumbnails->at(i % thumbnails->size()));
        }
    }
};

QTEST_MAIN(TestGlobeEndToEnd)
#include "tst_e2e_globe.moc"
