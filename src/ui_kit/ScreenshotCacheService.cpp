#include "ScreenshotCacheService.h"

#include "AppInfo.h"
#include "BackendClient.h"
#include "BackendConnection.h"
#include "DownsampledImage.h"
#include "ImageWorkPool.h"
#include "MotionMedia.h"
#include "NetworkReplyPtr.h"
#include "ServiceEndpoints.h"
#include "UuidText.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QtConcurrent>

namespace {

// The bytes of a file, or nothing when it is missing or unreadable. (Wrapped: a task of an
// optional QByteArray trips g++ 12 in debug builds.)
struct FileBytes
{
    bool found = false;
    QByteArray bytes;
};

FileBytes readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return {true, file.readAll()};
}

// A screenshot in the cache folder, decoded under `limit`; not found when the file is missing.
struct DiskScreenshot
{
    bool found = false;
    std::expected<QImage, ImageDecodeError> decoded = QImage();
};

DiskScreenshot readAndDecode(const QString &path, std::optional<double> limit)
{
    const FileBytes onDisk = readFile(path);
    if (!onDisk.found)
        return {};
    return {true, makeDownsampledImage(onDisk.bytes, limit)};
}

void writePrivateFile(const QString &directory, const QString &path, const QByteArray &bytes)
{
    if (!AppInfo::ensurePrivateDirectory(directory))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    file.commit();
}

// A thumbnail made before, or a null image. Its format is read from its first bytes rather
// than guessed by asking every image plugin.
QImage readThumbnail(const QString &path)
{
    const FileBytes onDisk = readFile(path);
    if (!onDisk.found)
        return {};
    const char *format = onDisk.bytes.startsWith("\xFF\xD8\xFF") ? "JPEG"
                         : onDisk.bytes.startsWith("\x89PNG")     ? "PNG"
                                                                 : nullptr;
    return QImage::fromData(onDisk.bytes, format);
}

bool isOpaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// JPEG for an opaque picture (fast to decode, small), PNG when it has transparent pixels.
QByteArray encodeThumbnail(const QImage &image)
{
    const bool opaque = isOpaque(image);
    const QImage picture = opaque ? image.convertToFormat(QImage::Format_RGB32) : image;
    const char *format = opaque ? "JPEG" : "PNG";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, 90);
    return bytes;
}

void deleteEveryFile(const QString &directory)
{
    QDir dir(directory);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        QFile::remove(dir.filePath(name)); // a file that cannot be deleted is skipped
}

} // namespace

ScreenshotCacheService::Environment ScreenshotCacheService::defaultEnvironment()
{
    return {[] { return &backendClient(); }, AppInfo::supportDirectory() + QStringLiteral("/ScreenshotCache")};
}

ScreenshotCacheService::ScreenshotCacheService(Environment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    m_memory.setMaxCost(memoryCacheLimit);
    m_thumbnails.setMaxCost(memoryCacheLimit);
    m_diskWriter.setMaxThreadCount(1);
}

ScreenshotCacheService::~ScreenshotCacheService()
{
    m_diskWriter.waitForDone();
}

ScreenshotCacheService &ScreenshotCacheService::shared()
{
    static ScreenshotCacheService *const service = new ScreenshotCacheService;
    return *service;
}

QString ScreenshotCacheService::cacheFileName(const QUuid &sampleId)
{
    return UuidText::lower(sampleId) + QStringLiteral(".png");
}

QString ScreenshotCacheService::thumbnailKey(const QUuid &sampleId, int size)
{
    return UuidText::upper(sampleId) + u'@' + QString::number(size);
}

QString ScreenshotCacheService::thumbnailFileName(const QUuid &sampleId, int size)
{
    return UuidText::lower(sampleId) + u'@' + QString::number(size) + QStringLiteral(".thumb");
}

QString ScreenshotCacheService::filePath(const QUuid &sampleId) const
{
    return m_environment.cacheDirectory + u'/' + cacheFileName(sampleId);
}

QCoro::Task<std::optional<QImage>> ScreenshotCacheService::image(QUuid sampleId, std::optional<QString> screenshotPath)
{
    if (!screenshotPath || screenshotPath->isEmpty())
        co_return std::nullopt;
    const QString key = UuidText::upper(sampleId);
    if (const QImage *hit = m_memory.object(key)) {
        std::optional<QImage> cached = *hit;
        co_return cached;
    }
    auto result = co_await cachedOrJoined(key, sampleId, *screenshotPath, std::nullopt);
    co_return result;
}

QCoro::Task<std::optional<QImage>> ScreenshotCacheService::thumbnail(QUuid sampleId,
                                                                     std::optional<QString> screenshotPath, int size)
{
    if (!screenshotPath || screenshotPath->isEmpty() || size < 1)
        co_return std::nullopt;
    const QString key = thumbnailKey(sampleId, size);
    if (const QImage *hit = m_thumbnails.object(key)) {
        std::optional<QImage> cached = *hit;
        co_return cached;
    }
    auto result = co_await cachedOrJoined(key, sampleId, *screenshotPath, size);
    co_return result;
}

QCoro::Task<std::optional<QImage>> ScreenshotCacheService::cachedOrJoined(QString key, QUuid sampleId, QString path,
                                                                          Size size)
{
    std::shared_ptr<Pending> pending = m_pending.value(key);
    if (!pending) {
        pending = std::make_shared<Pending>();
        m_pending.insert(key, pending);
        const quint64 generation = m_generation;
        pending->task = TaskHandle::start([this, pending, key, sampleId, path, size, generation](CancelToken) {
            return runLoad(pending, key, sampleId, path, size, generation);
        });
    }
    co_await pending->task.waitForFinished();
    std::optional<QImage> image = pending->image;
    co_return image;
}

QCoro::Task<> ScreenshotCacheService::runLoad(std::shared_ptr<Pending> pending, QString key, QUuid sampleId,
                                              QString path, Size size, quint64 generation)
{
    QPointer<ScreenshotCacheService> self(this);
    std::optional<QImage> image;
    // A thumbnail made before is a small file: it is read without waiting for a load's turn.
    if (size) {
        const std::optional<QImage> made = co_await madeThumbnail(sampleId, *size);
        if (!self)
            co_return;
        image = made;
    }
    if (!image) {
        co_await acquireSlot();
        if (!self)
            co_return;
        // A load that waited for its turn across a clean-up has nothing left to do.
        if (generation == m_generation) {
            const std::optional<QImage> loaded = co_await loadAndDecode(sampleId, path, size, generation);
            image = loaded;
        }
        if (!self)
            co_return;
        releaseSlot();
    }

    if (m_pending.value(key) == pending)
        m_pending.remove(key);
    if (generation != m_generation) // cleared meanwhile: the result belongs to the old generation
        co_return;
    if (image) {
        QCache<QString, QImage> &cache = size ? m_thumbnails : m_memory;
        cache.insert(key, new QImage(*image), 1);
    }
    pending->image = image;
}

QCoro::Task<std::optional<QImage>> ScreenshotCacheService::loadAndDecode(QUuid sampleId, QString path, Size size,
                                                                         quint64 generation)
{
    QPointer<ScreenshotCacheService> self(this);
    const QString file = filePath(sampleId);
    const std::optional<double> limit = size ? std::optional<double>(*size) : std::nullopt;
    // Futures are awaited from locals: g++ 12 can destroy temporaries of a co_await twice. Read
    // and decoded in one piece of work on a picture thread, which hands the picture back as an
    // event (a future of Qt's own pool takes a lock its thread holds while it reports, and the
    // interface waited for it).
    QFuture<DiskScreenshot> reading = ImageWorkPool::run([file, limit] { return readAndDecode(file, limit); });
    const DiskScreenshot onDisk = co_await reading;
    if (!self)
        co_return std::nullopt;

    std::expected<QImage, ImageDecodeError> decoded = onDisk.decoded;
    QByteArray bytes;
    const bool downloaded = !onDisk.found;
    if (downloaded) {
        const std::optional<QByteArray> fetched = co_await download(sampleId, path);
        if (!self || !fetched)
            co_return std::nullopt;
        bytes = *fetched;
        QFuture<std::expected<QImage, ImageDecodeError>> decoding
            = ImageWorkPool::run([bytes, limit] { return makeDownsampledImage(bytes, limit); });
        const auto fetchedDecoded = co_await decoding;
        decoded = fetchedDecoded;
    }
    if (!self || !decoded)
        co_return std::nullopt;
    // Only a screenshot that decodes is kept, and only for the generation that asked for it.
    if (downloaded && generation == m_generation) {
        const QString directory = m_environment.cacheDirectory;
        QThreadPool *writer = &m_diskWriter;
        writer->start([directory, file, bytes] { writePrivateFile(directory, file, bytes); });
    }
    if (size && generation == m_generation)
        keepThumbnail(sampleId, *size, *decoded);
    std::optional<QImage> image = *decoded;
    co_return image;
}

QCoro::Task<std::optional<QByteArray>> ScreenshotCacheService::download(QUuid sampleId, QString path)
{
    QPointer<ScreenshotCacheService> self(this);
    QPointer<BackendClient> client = m_environment.backend ? m_environment.backend() : nullptr;
    if (!client)
        co_return std::nullopt;
    if (!path.startsWith(QLatin1String("motion/"))) {
        const StorageBucket storage = client->storage(QString::fromLatin1(bucket));
        const BackendResult response = co_await storage.download(path);
        if (!response)
            co_return std::nullopt;
        std::optional<QByteArray> body = response->body;
        co_return body;
    }
    const QUrl webHost = m_environment.webHost ? m_environment.webHost() : ServiceEndpoints::current().webHost;
    const QUrl poster = MotionMedia::url(webHost, sampleId, "poster");
    if (poster.isEmpty())
        co_return std::nullopt;
    QCoro::Task<QNetworkRequest> signing = MotionMedia::authorized(QNetworkRequest(poster), client);
    const QNetworkRequest request = co_await std::move(signing);
    if (!self)
        co_return std::nullopt;
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    NetworkReplyPtr reply(m_network->get(request));
    co_await reply.get();
    if (reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    std::optional<QByteArray> body = reply->readAll();
    co_return body;
}

QCoro::Task<std::optional<QImage>> ScreenshotCacheService::madeThumbnail(QUuid sampleId, int size)
{
    const QString file = m_environment.cacheDirectory + u'/' + thumbnailFileName(sampleId, size);
    QFuture<QImage> reading = ImageWorkPool::run([file] { return readThumbnail(file); });
    const QImage image = co_await reading;
    // One made for another size limit, or damaged, is made again.
    if (image.isNull() || std::max(image.width(), image.height()) > size)
        co_return std::nullopt;
    std::optional<QImage> made = image;
    co_return made;
}

void ScreenshotCacheService::keepThumbnail(const QUuid &sampleId, int size, const QImage &image)
{
    const QString directory = m_environment.cacheDirectory;
    const QString file = directory + u'/' + thumbnailFileName(sampleId, size);
    m_diskWriter.start([directory, file, image] { writePrivateFile(directory, file, encodeThumbnail(image)); });
}

QCoro::Task<> ScreenshotCacheService::clearAll()
{
    ++m_generation;
    m_memory.clear();
    m_thumbnails.clear();
    m_pending.clear();
    const QString directory = m_environment.cacheDirectory;
    // On the writer's thread, after every write queued before: no file of the old
    // generation appears once this has finished.
    QFuture<void> deleting = QtConcurrent::run(&m_diskWriter, [directory] { deleteEveryFile(directory); });
    co_await deleting;
}

QCoro::Task<> ScreenshotCacheService::acquireSlot()
{
    if (m_activeLoads < maxConcurrentLoads) {
        ++m_activeLoads;
        co_return;
    }
    SleepWaiterPtr waiter(new SleepWaiter(CancelToken()));
    m_slotQueue.push_back(waiter.get());
    co_await qCoro(waiter.get(), &SleepWaiter::done);
}

void ScreenshotCacheService::releaseSlot()
{
    // The slot passes straight to the next waiting load, if any.
    while (!m_slotQueue.empty()) {
        const QPointer<SleepWaiter> next = m_slotQueue.front();
        m_slotQueue.pop_front();
        if (next) {
            next->finish(true);
            return;
        }
    }
    --m_activeLoads;
}
