#include "StorageAsyncImage.h"

#include "StorageImageLoader.h"

#include <QPointer>

StorageAsyncImage::StorageAsyncImage(QQuickItem *parent)
    : RoundedImageItem(parent)
{
}

StorageAsyncImage::~StorageAsyncImage()
{
    m_cancel.cancel();
}

void StorageAsyncImage::setUrl(const QUrl &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    reload();
}

void StorageAsyncImage::setMaxPixelSize(int size)
{
    size = qMax(0, size);
    if (m_maxPixelSize == size)
        return;
    m_maxPixelSize = size;
    Q_EMIT maxPixelSizeChanged();
    reload();
}

void StorageAsyncImage::componentComplete()
{
    RoundedImageItem::componentComplete();
    reload();
}

void StorageAsyncImage::reload()
{
    if (!isComponentComplete())
        return;
    m_cancel.cancel();
    m_cancel = CancelToken::create();
    const quint64 request = ++m_request;
    if (m_url.isEmpty()) {
        setLoading(false);
        show({}, Empty, std::nullopt);
        return;
    }
    const std::optional<int> size = m_maxPixelSize > 0 ? std::optional<int>(m_maxPixelSize) : std::nullopt;
    if (const std::optional<QImage> cached = StorageImageLoader::shared().cachedImage(m_url, size)) {
        setLoading(false);
        show(*cached, Success, std::nullopt);
        return;
    }
    show({}, Empty, std::nullopt);
    setLoading(true);
    load(m_url, size, m_cancel, request);
}

QCoro::Task<> StorageAsyncImage::load(QUrl url, std::optional<int> maxPixelSize, CancelToken cancel,
                                      quint64 request)
{
    QPointer<StorageAsyncImage> self(this);
    const StorageImageResult result = co_await StorageImageLoader::shared().image(url, maxPixelSize, cancel);
    // A cancelled or overtaken load sets nothing.
    if (!self || cancel.isCancelled() || self->m_request != request)
        co_return;
    self->setLoading(false);
    // The loader let the load go (the account changed meanwhile): nothing to show.
    if (!result && result.error() == StorageImageError::Cancelled)
        co_return;
    if (result)
        self->show(*result, Success, std::nullopt);
    else
        self->show({}, Failure, result.error());
}

void StorageAsyncImage::show(const QImage &image, Phase phase, std::optional<StorageImageError> error)
{
    const QSize oldSize = sourceSize();
    const bool wasOpaque = isOpaque();
    const Phase oldPhase = m_phase;
    const auto oldError = m_error;
    setImage(image);
    m_phase = phase;
    m_error = error;
    setImplicitSize(image.width(), image.height());
    if (oldSize != sourceSize())
        Q_EMIT sourceSizeChanged();
    if (wasOpaque != isOpaque())
        Q_EMIT opaqueChanged();
    if (oldPhase != m_phase || oldError != m_error)
        Q_EMIT phaseChanged();
}

void StorageAsyncImage::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}
