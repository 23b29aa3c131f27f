#include "StorageAsyncImage.h"

#include "StorageImageLoader.h"

#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>

StorageAsyncImage::StorageAsyncImage(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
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

void StorageAsyncImage::setFillMode(FillMode mode)
{
    if (m_fillMode == mode)
        return;
    m_fillMode = mode;
    Q_EMIT fillModeChanged();
    update();
}

void StorageAsyncImage::componentComplete()
{
    QQuickItem::componentComplete();
    reload();
}

void StorageAsyncImage::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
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
    if (!result && result.error() == StorageImageError::Cancelled)
        co_return;
    self->setLoading(false);
    if (result)
        self->show(*result, Success, std::nullopt);
    else
        self->show({}, Failure, result.error());
}

void StorageAsyncImage::show(const QImage &image, Phase phase, std::optional<StorageImageError> error)
{
    const QSize oldSize = m_image.size();
    const Phase oldPhase = m_phase;
    const auto oldError = m_error;
    m_image = image;
    m_textureDirty = true;
    m_phase = phase;
    m_error = error;
    setImplicitSize(image.width(), image.height());
    update();
    if (oldSize != m_image.size())
        Q_EMIT sourceSizeChanged();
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

QSGNode *StorageAsyncImage::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const QRectF bounds = boundingRect();
    if (m_image.isNull() || bounds.isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (m_textureDirty) {
        // A new image gets a new node, which owns (and later frees) the new texture.
        delete node;
        node = nullptr;
        m_textureDirty = false;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setTexture(window()->createTextureFromImage(m_image));
    }
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);

    const QSizeF imageSize = m_image.size();
    QRectF target = bounds;
    QRectF source(QPointF(0, 0), imageSize);
    if (m_fillMode == PreserveAspectFit) {
        const qreal scale = qMin(bounds.width() / imageSize.width(), bounds.height() / imageSize.height());
        const QSizeF size = imageSize * scale;
        target = QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
    } else if (m_fillMode == PreserveAspectCrop) {
        const qreal scale = qMax(bounds.width() / imageSize.width(), bounds.height() / imageSize.height());
        const QSizeF visible = bounds.size() / scale;
        source = QRectF(QPointF((imageSize.width() - visible.width()) / 2, (imageSize.height() - visible.height()) / 2),
                        visible);
    }
    node->setRect(target);
    node->setSourceRect(source);
    return node;
}
