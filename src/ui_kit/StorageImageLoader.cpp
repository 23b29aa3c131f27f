#include "StorageImageLoader.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "DownsampledImage.h"
#include "ImageWorkPool.h"
#include "MotionMedia.h"
#include "NetworkReplyPtr.h"
#include "RoundedImage.h"
#include "ServiceEndpoints.h"
#include "SleepWaiter.h"
#include "StorageURL.h"

#include <QCoroNetworkReply>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QtConcurrent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <atomic>
#include <utility>

namespace {

std::optional<int> normalizedSize(std::optional<int> maxPixelSize)
{
    if (maxPixelSize && *maxPixelSize < 1)
        return std::nullopt;
    return maxPixelSize;
}

StorageImageError errorFrom(const BackendError &error)
{
    switch (error.kind) {
    case BackendErrorKind::Cancelled:
        return StorageImageError::Cancelled;
    case BackendErrorKind::Timeout:
        return StorageImageError::Timeout;
    case BackendErrorKind::Http:
        return StorageImageError::BadServerResponse;
    case BackendErrorKind::InvalidArgument:
        return StorageImageError::InvalidURL;
    default:
        return StorageImageError::Network;
    }
}

StorageImageError errorFrom(ImageDecodeError error)
{
    return error == ImageDecodeError::TooLarge ? StorageImageError::TooLarge : StorageImageError::NotAnImage;
}

// A flag that worker threads may read, raised when `cancel` is cancelled.
std::shared_ptr<std::atomic_bool> cancelFlag(const CancelToken &cancel)
{
    auto flag = std::make_shared<std::atomic_bool>(cancel.isCancelled());
    if (CancelState *state = cancel.state())
        QObject::connect(state, &CancelState::cancelRequested, state, [flag] { flag->store(true); });
    return flag;
}

bool isWebURL(const QUrl &url)
{
    const QString scheme = url.scheme();
    return (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty();
}

} // namespace

StorageImageLoader::Environment StorageImageLoader::defaultEnvironment()
{
    Environment environment;
    environment.backend = [] { return &backendClient(); };
    environment.currentUserId = [] {
        const std::optional<AuthUser> user = backendClient().auth()->currentUser();
        return user ? user->id : QString();
    };
    return environment;
}

StorageImageLoader::StorageImageLoader(Environment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_network(new QNetworkAccessManager(this))
{
    m_cache.setMaxCost(cacheLimit);
}

StorageImageLoader::~StorageImageLoader()
{
    // A cancelled download can finish at once and take its load out of m_inFlight: walk a
    // copy, or loads would be skipped and left waiting on replies that are gone.
    const QHash<QString, std::shared_ptr<Load>> running = std::exchange(m_inFlight, {});
    for (const std::shared_ptr<Load> &load : running)
        load->task.cancel();
}

StorageImageLoader &StorageImageLoader::shared()
{
    static StorageImageLoader *const loader = new StorageImageLoader;
    return *loader;
}

void StorageImageLoader::setEnvironment(Environment environment)
{
    m_environment = std::move(environment);
    removeAll();
}

QString StorageImageLoader::cacheKey(const QString &userId, const QUrl &url, std::optional<int> maxPixelSize)
{
    const std::optional<int> size = normalizedSize(maxPixelSize);
    const QString sizeText = size ? QString::number(*size) : QStringLiteral("full");
    return userId + u'|' + sizeText + u'|' + QString::fromUtf8(url.toEncoded());
}

std::optional<QImage> StorageImageLoader::cachedImage(const QUrl &url, std::optional<int> maxPixelSize) const
{
    if (const QImage *image = m_cache.object(cacheKey(currentUserId(), url, maxPixelSize)))
        return *image;
    return std::nullopt;
}

void StorageImageLoader::removeAll()
{
    m_cache.clear();
    // The rounded pictures made from them go with them.
    RoundedImage::clearCache();
    m_inFlight.clear();
    ++m_generation;
}

QString StorageImageLoader::currentUserId() const
{
    return m_environment.currentUserId ? m_environment.currentUserId() : QString();
}

QUrl StorageImageLoader::projectURL() const
{
    BackendClient *client = m_environment.backend ? m_environment.backend() : nullptr;
    return client ? client->projectUrl() : backendProjectURL();
}

QCoro::Task<StorageImageResult> StorageImageLoader::image(QUrl url, std::optional<int> maxPixelSize,
                                                          CancelToken cancel)
{
    QPointer<StorageImageLoader> self(this);
    maxPixelSize = normalizedSize(maxPixelSize);
    if (url.isEmpty() || !url.isValid())
        co_return std::unexpected(StorageImageError::InvalidURL);
    if (cancel.isCancelled())
        co_return std::unexpected(StorageImageError::Cancelled);

    const QString userId = currentUserId();
    const QString key = cacheKey(userId, url, maxPixelSize);
    if (const QImage *hit = m_cache.object(key)) {
        StorageImageResult cached = *hit;
        co_return cached;
    }

    std::shared_ptr<Load> load = m_inFlight.value(key);
    if (!load)
        load = startLoad(key, url, maxPixelSize, userId);
    ++load->waiters;
    if (!load->task.isFinished()) {
        SleepWaiterPtr waiter(new SleepWaiter(cancel));
        SleepWaiter *raw = waiter.get();
        connect(load->task.token().state(), &CancelState::finishedRunning, raw, [raw] { raw->finish(true); });
        co_await qCoro(raw, &SleepWaiter::done);
    }
    --load->waiters;

    if (cancel.isCancelled() || !load->result) {
        if (self)
            self->leave(key, load);
        co_return std::unexpected(StorageImageError::Cancelled);
    }
    StorageImageResult outcome = *load->result;
    co_return outcome;
}

void StorageImageLoader::leave(const QString &key, const std::shared_ptr<Load> &load)
{
    if (load->waiters > 0 || load->task.isFinished())
        return;
    // Nobody waits any more: stop the load and let the next request start afresh.
    if (m_inFlight.value(key) == load)
        m_inFlight.remove(key);
    load->task.cancel();
}

std::shared_ptr<StorageImageLoader::Load> StorageImageLoader::startLoad(const QString &key, const QUrl &url,
                                                                        std::optional<int> maxPixelSize,
                                                                        const QString &userId)
{
    auto load = std::make_shared<Load>();
    m_inFlight.insert(key, load); // before it starts: a load may finish without suspending
    const quint64 generation = m_generation;
    load->task = TaskHandle::start([this, load, key, url, maxPixelSize, userId, generation](CancelToken token) {
        return runLoad(load, key, url, maxPixelSize, userId, generation, token);
    });
    return load;
}

QCoro::Task<> StorageImageLoader::runLoad(std::shared_ptr<Load> load, QString key, QUrl url,
                                          std::optional<int> maxPixelSize, QString userId, quint64 generation,
                                          CancelToken cancel)
{
    QPointer<StorageImageLoader> self(this);
    const FetchedImageDataResult data = co_await fetchData(url, cancel);
    if (!self) {
        load->result = std::unexpected(StorageImageError::Cancelled);
        co_return;
    }
    StorageImageResult result = std::unexpected(StorageImageError::Cancelled);
    if (!data) {
        result = std::unexpected(data.error());
    } else {
        const std::optional<double> limit = maxPixelSize ? std::optional<double>(*maxPixelSize) : std::nullopt;
        // The future is awaited from a local: no temporary holds the bytes during the await.
        const QByteArray bytes = data->bytes;
        // A load given up while its decode waits for a thread is not decoded at all: a fast
        // scroll leaves many such loads behind.
        const std::shared_ptr<std::atomic_bool> givenUp = cancelFlag(cancel);
        QFuture<std::optional<std::expected<QImage, ImageDecodeError>>> decoding
            = ImageWorkPool::run([bytes, limit, givenUp] {
                  using Decoded = std::optional<std::expected<QImage, ImageDecodeError>>;
                  return givenUp->load() ? Decoded() : Decoded(makeDownsampledImage(bytes, limit));
              });
        const auto decoded = co_await decoding;
        if (!self) {
            load->result = std::unexpected(StorageImageError::Cancelled);
            co_return;
        }
        if (!decoded || cancel.isCancelled() || currentUserId() != userId) {
            result = std::unexpected(StorageImageError::Cancelled);
        } else if (!*decoded) {
            result = std::unexpected(errorFrom(decoded->error()));
        } else {
            result = **decoded;
            if (generation == m_generation)
                m_cache.insert(key, new QImage(**decoded), 1);
        }
    }
    if (m_inFlight.value(key) == load)
        m_inFlight.remove(key);
    load->result = result;
}

QCoro::Task<FetchedImageDataResult> StorageImageLoader::fetchData(QUrl url, CancelToken cancel)
{
    QPointer<StorageImageLoader> self(this);
    if (cancel.isCancelled())
        co_return std::unexpected(StorageImageError::Cancelled);
    const QString userBefore = currentUserId();

    const std::optional<StorageObjectLocation> location = parseStorageObjectURL(url, projectURL());
    if (!location && !isWebURL(url))
        co_return std::unexpected(StorageImageError::InvalidURL);
    // Awaited in a statement of its own, every argument a fresh copy that the coroutine
    // takes over: g++ 12 can destroy temporaries of a co_await expression twice.
    FetchedImageDataResult result = std::unexpected(StorageImageError::InvalidURL);
    if (location) {
        const FetchedImageDataResult fetched = co_await fetchStorageObject(location->bucket, location->objectPath, cancel);
        result = fetched;
    } else {
        const FetchedImageDataResult fetched = co_await fetchPlain(url, cancel);
        result = fetched;
    }

    if (!self || cancel.isCancelled() || self->currentUserId() != userBefore)
        co_return std::unexpected(StorageImageError::Cancelled);
    FetchedImageDataResult outcome = result;
    co_return outcome;
}

QCoro::Task<FetchedImageDataResult> StorageImageLoader::fetchStorageObject(QString bucket, QString path,
                                                                           CancelToken cancel)
{
    BackendClient *client = m_environment.backend ? m_environment.backend() : nullptr;
    if (!client)
        co_return std::unexpected(StorageImageError::Network);
    const StorageBucket storage = client->storage(bucket);
    const BackendResult response = co_await storage.download(path, cancel);
    if (!response)
        co_return std::unexpected(errorFrom(response.error()));
    FetchedImageDataResult fetched = FetchedImageData{response->body};
    co_return fetched;
}

QCoro::Task<FetchedImageDataResult> StorageImageLoader::fetchPlain(QUrl url, CancelToken cancel)
{
    QPointer<StorageImageLoader> self(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_environment.timeout.count()));
    // A video's poster goes with the person's session, like every call of the web API.
    if (MotionMedia::isMediaURL(url, ServiceEndpoints::current().webHost)) {
        BackendClient *client = m_environment.backend ? m_environment.backend() : nullptr;
        QCoro::Task<QNetworkRequest> signing = MotionMedia::authorized(request, client);
        request = co_await std::move(signing);
        if (!self || cancel.isCancelled())
            co_return std::unexpected(StorageImageError::Cancelled);
    }
    NetworkReplyPtr reply(m_network->get(request));
    bool cancelledByCaller = false;
    if (CancelState *state = cancel.state()) {
        connect(state, &CancelState::cancelRequested, reply.get(), [r = reply.get(), &cancelledByCaller] {
            cancelledByCaller = true;
            r->abort();
        });
    }
    co_await reply.get();
    if (cancel.state())
        disconnect(cancel.state(), nullptr, reply.get(), nullptr);

    if (cancelledByCaller || cancel.isCancelled())
        co_return std::unexpected(StorageImageError::Cancelled);
    if (reply->error() == QNetworkReply::OperationCanceledError) // the transfer time-out aborts it
        co_return std::unexpected(StorageImageError::Timeout);
    if (reply->error() == QNetworkReply::TimeoutError)
        co_return std::unexpected(StorageImageError::Timeout);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        co_return std::unexpected(StorageImageError::Network);
    const int code = status.toInt();
    if (code < 200 || code > 299)
        co_return std::unexpected(StorageImageError::BadServerResponse);
    FetchedImageDataResult fetched = FetchedImageData{reply->readAll()};
    co_return fetched;
}
