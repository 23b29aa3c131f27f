#include "GlobeThumbnailLoader.h"

#include "BackendClient.h"
#include "BackendReadiness.h"
#include "BackendConnection.h"
#include "DiscoverItem.h"
#include "GlobeGeometry.h"
#include "ImageWorkPool.h"
#include "JsonFields.h"
#include "ServiceEndpoints.h"
#include "StorageURL.h"

#include <QCoroFuture>
#include <QtConcurrent>

#include <vector>

namespace {

QCoro::Task<StorageImageResult> sharedLoaderImage(QUrl url, int maxPixelSize, CancelToken cancel)
{
    QCoro::Task<StorageImageResult> load = StorageImageLoader::shared().image(std::move(url), maxPixelSize, cancel);
    StorageImageResult image = co_await std::move(load);
    co_return image;
}

} // namespace

GlobeThumbnailLoader::Environment GlobeThumbnailLoader::defaultEnvironment()
{
    Environment environment;
    environment.backend = [] { return &backendClient(); };
    environment.image = sharedLoaderImage;
    environment.webHost = [] { return ServiceEndpoints::current().webHost; };
    environment.projectURL = [] { return ServiceEndpoints::current().backendProjectURL; };
    return environment;
}

GlobeThumbnailLoader::GlobeThumbnailLoader(Environment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
}

GlobeThumbnailLoader &GlobeThumbnailLoader::shared()
{
    static GlobeThumbnailLoader *const loader = new GlobeThumbnailLoader;
    return *loader;
}

QCoro::Task<QList<QImage>> GlobeThumbnailLoader::fallbackImages()
{
    static const QFuture<QList<QImage>> drawn = ImageWorkPool::run([] {
        QList<QImage> found;
        for (int k = 1; k <= fallbackCount; ++k) {
            const QImage image(QStringLiteral(":/qt/qml/Vorla/Onboarding/globe-%1.png").arg(k));
            if (!image.isNull())
                found.append(image);
        }
        return found;
    });
    const QFuture<QList<QImage>> future = drawn;
    const QList<QImage> images = co_await future;
    co_return images;
}

QCoro::Task<QList<QImage>> GlobeThumbnailLoader::initialImages() const
{
    if (m_cache) {
        auto cached = *m_cache;
        co_return cached;
    }
    QCoro::Task<QList<QImage>> fallback = fallbackImages();
    const QList<QImage> images = co_await std::move(fallback);
    co_return images;
}

QCoro::Task<std::optional<QList<QImage>>> GlobeThumbnailLoader::loadTrendingImages(CancelToken cancel)
{
    if (m_cache) {
        auto cached = m_cache;
        co_return cached;
    }
    const QPointer<GlobeThumbnailLoader> self(this);
    // The globe shows with the first window, which may come before the app's backend is known.
    QCoro::Task<> backendKnown = BackendReadiness::shared().ready();
    co_await std::move(backendKnown);
    if (!self || cancel.isCancelled())
        co_return std::nullopt;
    QCoro::Task<std::optional<QList<DiscoverItem>>> fetching = fetchTrending();
    const std::optional<QList<DiscoverItem>> items = co_await std::move(fetching);
    if (!self || !items || cancel.isCancelled())
        co_return std::nullopt;
    const QList<QUrl> urls = thumbnailURLs(*items, m_environment.webHost(), m_environment.projectURL());
    QCoro::Task<QList<QImage>> loading = loadImages(urls, cancel);
    const QList<QImage> images = co_await std::move(loading);
    if (!self || images.size() < minimumAccepted)
        co_return std::nullopt;
    m_cache = images;
    co_return images;
}

QCoro::Task<std::optional<QList<DiscoverItem>>> GlobeThumbnailLoader::fetchTrending()
{
    BackendClient *client = m_environment.backend ? m_environment.backend() : nullptr;
    if (!client)
        co_return std::nullopt;
    const QJsonObject parameters{{QStringLiteral("result_limit"), requestedRows},
                                 {QStringLiteral("result_offset"), 0}};
    const TableQuery call = client->rpc(QLatin1String(procedure), parameters);
    QCoro::Task<BackendResult> sending = call.execute();
    const BackendResult result = co_await std::move(sending);
    if (!result || !result->json.isArray())
        co_return std::nullopt;
    const JsonFields::Field<QList<DiscoverItem>> rows =
        JsonFields::list<DiscoverItem>(result->json, &DiscoverItem::fromJson);
    if (!rows || !*rows)
        co_return std::nullopt;
    auto items = **rows;
    co_return items;
}

std::optional<QUrl> GlobeThumbnailLoader::renderURL(const QUrl &url)
{
    return StorageURL::renderedImageURL(url, 420, 600, 70, StorageURL::RenderResize::Contain);
}

QList<QUrl> GlobeThumbnailLoader::thumbnailURLs(const QList<DiscoverItem> &items, const QUrl &webHost,
                                                const QUrl &projectURL)
{
    QList<QUrl> urls;
    for (const DiscoverItem &item : items) {
        if (item.isMotion())
            continue;
        const std::optional<QUrl> still = item.imageURL(webHost, projectURL);
        if (!still)
            continue;
        if (const std::optional<QUrl> rendered = renderURL(*still))
            urls.append(*rendered);
    }
    return urls;
}

QCoro::Task<QList<QImage>> GlobeThumbnailLoader::loadImages(QList<QUrl> urls, CancelToken cancel)
{
    QList<QImage> images;
    if (!m_environment.image)
        co_return images;
    // All at once; awaited in address order, so the pictures keep it whatever finishes first.
    std::vector<QCoro::Task<StorageImageResult>> loads;
    loads.reserve(urls.size());
    for (const QUrl &url : urls)
        loads.push_back(m_environment.image(url, decodeSize, cancel));
    for (QCoro::Task<StorageImageResult> &load : loads) {
        const StorageImageResult image = co_await std::move(load);
        if (image && !image->isNull())
            images.append(*image);
    }
    co_return images;
}

QList<GlobeTile> GlobeThumbnailLoader::makeTiles(const QList<QImage> &images)
{
    QList<GlobeTile> tiles;
    if (images.isEmpty())
        return tiles;
    const QList<GlobeVector> &anchors = GlobeGeometry::anchors();
    tiles.reserve(anchors.size());
    for (int i = 0; i < anchors.size(); ++i)
        tiles.append({i, images.at(i % images.size()), anchors.at(i)});
    return tiles;
}
