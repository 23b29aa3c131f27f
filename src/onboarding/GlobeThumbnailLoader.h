#pragma once

#include "CancelToken.h"
#include "GlobeTile.h"
#include "StorageImageLoader.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class BackendClient;
struct DiscoverItem;

// The pictures of the welcome globe. A globe starts with what an earlier globe of the process
// loaded, else with the five bundled pictures "globe-1" … "globe-5". In the background it asks
// the backend for 30 trending public designs ("get_trending_samples"), keeps the stills, and
// loads each as a thumbnail the storage server renders to fit 420 × 600, decoded to at most
// 600 pixels on the thread pool. Eight or more thumbnails replace the pictures and stay for the
// rest of the process; fewer, or any failure, leave the pictures as they were, without a
// message, and the next globe tries again. GUI thread only.
class GlobeThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    // What the loader reads from the rest of the app; tests replace it.
    struct Environment
    {
        // The client of the trending request (null: no request).
        std::function<BackendClient *()> backend;
        // One decoded picture (the kit's image loader in the app).
        std::function<QCoro::Task<StorageImageResult>(QUrl url, int maxPixelSize, CancelToken cancel)> image;
        // Where still addresses point: the service's web host and the backend project.
        std::function<QUrl()> webHost;
        std::function<QUrl()> projectURL;
    };

    static constexpr auto procedure = "get_trending_samples";
    static constexpr int requestedRows = 30;
    static constexpr int minimumAccepted = 8;
    static constexpr int decodeSize = 600;
    static constexpr int fallbackCount = 5;

    static Environment defaultEnvironment();

    explicit GlobeThumbnailLoader(Environment environment = defaultEnvironment(), QObject *parent = nullptr);

    // The loader of the process, whose cache every globe shares.
    static GlobeThumbnailLoader &shared();
    void setEnvironment(Environment environment) { m_environment = std::move(environment); }

    // The pictures of the last successful load; none before one.
    const std::optional<QList<QImage>> &cachedImages() const { return m_cache; }
    // The bundled pictures that exist, in order; drawn once per process on the image threads.
    static QCoro::Task<QList<QImage>> fallbackImages();
    // What a new globe starts with: the cache, else the bundled pictures.
    QCoro::Task<QList<QImage>> initialImages() const;

    // The trending thumbnails, or none to keep the pictures shown.
    QCoro::Task<std::optional<QList<QImage>>> loadTrendingImages(CancelToken cancel = {});
    // The thumbnail address of a public object address, with "width=420&height=600&quality=70
    // &resize=contain" after its own query; none for an address outside public objects.
    static std::optional<QUrl> renderURL(const QUrl &url);
    // The thumbnail addresses of the still designs among `items`, in order.
    static QList<QUrl> thumbnailURLs(const QList<DiscoverItem> &items, const QUrl &webHost, const QUrl &projectURL);
    // Every address loaded at once; the pictures that arrived, in the order of the addresses.
    QCoro::Task<QList<QImage>> loadImages(QList<QUrl> urls, CancelToken cancel = {});
    // The 30 tiles: tile i shows picture i mod count at anchor i; none without pictures.
    static QList<GlobeTile> makeTiles(const QList<QImage> &images);

private:
    QCoro::Task<std::optional<QList<DiscoverItem>>> fetchTrending();

    Environment m_environment;
    std::optional<QList<QImage>> m_cache;
};
