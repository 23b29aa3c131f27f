#pragma once

#include "SleepWaiter.h"
#include "TaskHandle.h"

#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class BackendClient;
class QNetworkAccessManager;

// The screenshots of designs: full images in a memory cache keyed by design id, downscaled
// thumbnails keyed "<id>@<size>", and the PNG files in a cache folder ("<lower-case id>.png"),
// downloaded from the "screenshots" bucket when missing (a video's, whose path starts with
// "motion/", is its poster from the web API's media route). Each thumbnail made is kept in the
// cache folder too, at its size ("<lower-case id>@<size>.thumb": JPEG for an opaque picture,
// PNG otherwise), so a screenshot is decoded in full once, not once per launch. At most 6 loads of
// screenshots (disk or network, with their decoding) run at once; the rest wait their turn. A
// thumbnail made before is read and decoded without waiting for a turn. Lives on the GUI thread, which
// serialises its state; file reads and decoding run on the thread pool, file writes and
// deletions one after another on a thread of their own.
class ScreenshotCacheService : public QObject
{
    Q_OBJECT

public:
    struct Environment
    {
        // The backend client for downloads (null: nothing is downloaded).
        std::function<BackendClient *()> backend;
        QString cacheDirectory;
        // The web host of videos' posters; unset: the configured one.
        std::function<QUrl()> webHost;
    };

    static constexpr int maxConcurrentLoads = 6;
    static constexpr int memoryCacheLimit = 400;
    static constexpr auto bucket = "screenshots";

    // The process-wide backend client and "<support folder>/ScreenshotCache".
    static Environment defaultEnvironment();

    explicit ScreenshotCacheService(Environment environment = defaultEnvironment(), QObject *parent = nullptr);
    ~ScreenshotCacheService() override;

    // The service of the process (created on first use, on the GUI thread).
    static ScreenshotCacheService &shared();

    QString cacheDirectory() const { return m_environment.cacheDirectory; }
    // "<lower-case id>.png"
    static QString cacheFileName(const QUuid &sampleId);
    // "<upper-case id>@<size>"
    static QString thumbnailKey(const QUuid &sampleId, int size);
    // "<lower-case id>@<size>.thumb"
    static QString thumbnailFileName(const QUuid &sampleId, int size);

    // The full screenshot: from memory, else the disk cache, else downloaded (and written to
    // the disk cache). Nothing when the path is absent or empty, or loading or decoding fails.
    QCoro::Task<std::optional<QImage>> image(QUuid sampleId, std::optional<QString> screenshotPath);
    // The screenshot downscaled so that its longer side is at most `size` pixels, decoded
    // straight to that size; it does not fill the full-image cache.
    QCoro::Task<std::optional<QImage>> thumbnail(QUuid sampleId, std::optional<QString> screenshotPath, int size);

    // Starts a new generation (loads still running are discarded when they finish), empties
    // the memory and thumbnail caches and deletes every file in the cache folder; a file that
    // cannot be deleted is skipped. Never fails.
    QCoro::Task<> clearAll();

    int activeLoads() const { return m_activeLoads; }
    int waitingLoads() const { return int(m_slotQueue.size()); }

private:
    struct Pending
    {
        TaskHandle task;
        std::optional<QImage> image;
    };
    // A thumbnail size, or none for the full image.
    using Size = std::optional<int>;

    QCoro::Task<std::optional<QImage>> cachedOrJoined(QString key, QUuid sampleId, QString path, Size size);
    QCoro::Task<> runLoad(std::shared_ptr<Pending> pending, QString key, QUuid sampleId, QString path, Size size,
                          quint64 generation);
    QCoro::Task<std::optional<QImage>> loadAndDecode(QUuid sampleId, QString path, Size size, quint64 generation);
    // The stored picture of `path`, or a video's poster; none on any failure.
    QCoro::Task<std::optional<QByteArray>> download(QUuid sampleId, QString path);
    QCoro::Task<std::optional<QImage>> madeThumbnail(QUuid sampleId, int size);
    void keepThumbnail(const QUuid &sampleId, int size, const QImage &image);
    QCoro::Task<> acquireSlot();
    void releaseSlot();
    QString filePath(const QUuid &sampleId) const;

    Environment m_environment;
    QCache<QString, QImage> m_memory;
    QCache<QString, QImage> m_thumbnails;
    QHash<QString, std::shared_ptr<Pending>> m_pending;
    quint64 m_generation = 0;
    int m_activeLoads = 0;
    std::deque<QPointer<SleepWaiter>> m_slotQueue;
    QThreadPool m_diskWriter; // one thread: writes and the clean-up run in order
    QNetworkAccessManager *m_network = nullptr; // made for the first poster
};
