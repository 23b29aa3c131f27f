#pragma once

#include "CancelToken.h"
#include "StorageImageError.h"
#include "StorageURL.h"
#include "TaskHandle.h"

#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

class BackendClient;
class QNetworkAccessManager;

// The bytes of a fetched image. (A task of std::expected<QByteArray, …> does not compile with
// QCoro 0.8 and g++ 12 in debug builds.)
struct FetchedImageData
{
    QByteArray bytes;
};

using StorageImageResult = std::expected<QImage, StorageImageError>;
using FetchedImageDataResult = std::expected<FetchedImageData, StorageImageError>;

// Loads remote images for the interface and keeps the decoded ones in one process-wide cache of
// at most 400 images (the least recently used goes first), keyed by signed-in user, URL and
// maximum pixel size. Storage object URLs of the project ("screenshots", "portfolio") are
// downloaded with the signed-in session; any other http(s) URL with a plain GET. Requests for
// a key whose load is running join that load. Lives on the GUI thread; decoding runs on the
// thread pool, straight to the requested size.
class StorageImageLoader : public QObject
{
    Q_OBJECT

public:
    // What the loader reads from the rest of the app; tests replace it.
    struct Environment
    {
        // The backend client for storage downloads (null: storage URLs cannot be fetched).
        std::function<BackendClient *()> backend;
        // The signed-in user's id, empty when nobody is signed in. Read without a request.
        std::function<QString()> currentUserId;
        std::chrono::milliseconds timeout{20'000};
    };

    static constexpr int cacheLimit = 400;

    // The process-wide client and its current user.
    static Environment defaultEnvironment();

    explicit StorageImageLoader(Environment environment = defaultEnvironment(), QObject *parent = nullptr);
    ~StorageImageLoader() override;

    // The loader of the process (created on first use, on the GUI thread).
    static StorageImageLoader &shared();

    // Replaces what the loader reads; the cache is emptied, as it belonged to the old one.
    void setEnvironment(Environment environment);

    // "<user id>|<max pixel size or 'full'>|<url>". A size below 1 counts as none.
    static QString cacheKey(const QString &userId, const QUrl &url, std::optional<int> maxPixelSize);

    // The cached image for the signed-in user, or nothing. Counts as a use of the entry.
    std::optional<QImage> cachedImage(const QUrl &url, std::optional<int> maxPixelSize) const;
    int cachedCount() const { return m_cache.count(); }
    int inFlightCount() const { return int(m_inFlight.size()); }

    // Removes every cached image and the rounded pictures made from them; loads still running
    // no longer fill the cache and later requests start afresh. Called when the account signs
    // out.
    void removeAll();

    // The decoded image, its longer side at most `maxPixelSize` pixels (none: full size):
    // from the cache, else by joining the running load of the same key, else fetched and
    // decoded. A caller that cancels stops waiting; the load itself stops when nobody waits.
    QCoro::Task<StorageImageResult> image(QUrl url, std::optional<int> maxPixelSize, CancelToken cancel = {});

    // The bytes at `url`. Fails with Cancelled when `cancel` is cancelled or the signed-in user
    // changed while the request ran.
    QCoro::Task<FetchedImageDataResult> fetchData(QUrl url, CancelToken cancel = {});

private:
    struct Load
    {
        TaskHandle task;
        std::optional<StorageImageResult> result;
        int waiters = 0;
    };

    std::shared_ptr<Load> startLoad(const QString &key, const QUrl &url, std::optional<int> maxPixelSize,
                                    const QString &userId);
    QCoro::Task<> runLoad(std::shared_ptr<Load> load, QString key, QUrl url, std::optional<int> maxPixelSize,
                          QString userId, quint64 generation, CancelToken cancel);
    QCoro::Task<FetchedImageDataResult> fetchStorageObject(QString bucket, QString path, CancelToken cancel);
    QCoro::Task<FetchedImageDataResult> fetchPlain(QUrl url, CancelToken cancel);
    QString currentUserId() const;
    QUrl projectURL() const;
    void leave(const QString &key, const std::shared_ptr<Load> &load);

    Environment m_environment;
    QNetworkAccessManager *m_network = nullptr;
    mutable QCache<QString, QImage> m_cache;
    QHash<QString, std::shared_ptr<Load>> m_inFlight;
    quint64 m_generation = 0;
};
