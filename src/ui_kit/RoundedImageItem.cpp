#include "RoundedImageItem.h"

#include "ImageWorkPool.h"
#include "ItemShownInWindow.h"
#include "PictureFiltering.h"
#include "PictureNode.h"

#include <QCoroFuture>
#include <QElapsedTimer>
#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QtConcurrent>

#include <cmath>
#include <utility>

namespace {

// Small pictures are rounded at once so that they never flicker in, but a scrolled page can
// bring dozens at the same time: past this much rounding within one frame's time (GUI thread
// only), the rest are rounded on the pool and show a frame or two later.
constexpr qint64 inlineBudgetNs = 4'000'000;
constexpr qint64 budgetPeriodNs = 16'000'000;

struct InlineBudget
{
    InlineBudget() { clock.start(); }
    QElapsedTimer clock;
    qint64 periodStart = 0;
    qint64 spent = 0;
};

InlineBudget &inlineBudget()
{
    static InlineBudget budget;
    return budget;
}

bool inlineTimeLeft()
{
    InlineBudget &budget = inlineBudget();
    const qint64 now = budget.clock.nsecsElapsed();
    if (now - budget.periodStart >= budgetPeriodNs) {
        budget.periodStart = now;
        budget.spent = 0;
    }
    return budget.spent < inlineBudgetNs;
}

// Where a picture made for `target` is drawn: at exactly its pixel size, centred on the target.
// The target's size rounds to whole pixels when the picture is made; drawing the picture over
// the unrounded size would have the software renderer scale it, on every frame it is drawn.
QRectF pixelExact(const QRectF &target, const QImage &picture, qreal ratio)
{
    const QSizeF size = QSizeF(picture.size()) / ratio;
    return QRectF(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace

RoundedImageItem::RoundedImageItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void RoundedImageItem::setFillMode(FillMode mode)
{
    if (m_fillMode == mode)
        return;
    m_fillMode = mode;
    Q_EMIT fillModeChanged();
    polish();
}

void RoundedImageItem::setCornerRadius(qreal radius)
{
    radius = std::max<qreal>(0, radius);
    if (qFuzzyCompare(m_cornerRadius + 1, radius + 1))
        return;
    m_cornerRadius = radius;
    Q_EMIT cornerRadiusChanged();
    polish();
}

void RoundedImageItem::setBackdropColor(const QColor &color)
{
    if (m_backdropColor == color)
        return;
    m_backdropColor = color;
    Q_EMIT backdropColorChanged();
    polish();
}

void RoundedImageItem::setBorderColor(const QColor &color)
{
    if (m_borderColor == color)
        return;
    m_borderColor = color;
    Q_EMIT borderColorChanged();
    polish();
}

void RoundedImageItem::setBorderWidth(qreal width)
{
    width = std::max<qreal>(0, width);
    if (qFuzzyCompare(m_borderWidth + 1, width + 1))
        return;
    m_borderWidth = width;
    Q_EMIT borderWidthChanged();
    polish();
}

void RoundedImageItem::setImage(const QImage &image)
{
    m_image = image;
    // A picture of the previous image must not show for the new one.
    if (m_picture.cacheKey() != image.cacheKey())
        show({}, {}, {});
    polish();
}

RoundedImageItem::Placement RoundedImageItem::place(const QRectF &bounds, const QSizeF &imageSize, FillMode mode)
{
    Placement placement{bounds, QRectF(QPointF(0, 0), imageSize)};
    if (imageSize.isEmpty() || bounds.isEmpty())
        return placement;
    if (mode == PreserveAspectFit) {
        // On whole pixels (in whole bounds): the software renderer draws a picture off the pixel
        // grid by filtering each of its pixels, on threads the frame then waits for.
        const qreal scale = std::min(bounds.width() / imageSize.width(), bounds.height() / imageSize.height());
        const QSizeF size(std::max<qreal>(1, std::round(imageSize.width() * scale)),
                          std::max<qreal>(1, std::round(imageSize.height() * scale)));
        const QPointF offset(std::round((bounds.width() - size.width()) / 2), std::round((bounds.height() - size.height()) / 2));
        placement.target = QRectF(bounds.topLeft() + offset, size);
    } else if (mode == PreserveAspectCrop || mode == PreserveAspectCropTop) {
        const qreal scale = std::max(bounds.width() / imageSize.width(), bounds.height() / imageSize.height());
        const QSizeF visible = bounds.size() / scale;
        const qreal top = mode == PreserveAspectCrop ? (imageSize.height() - visible.height()) / 2 : 0;
        placement.source = QRectF(QPointF((imageSize.width() - visible.width()) / 2, top), visible);
    }
    return placement;
}

bool RoundedImageItem::drawsScaledDown(const QSizeF &shown, const QSize &pixels)
{
    const double shownArea = shown.width() * shown.height();
    const double drawnArea = double(pixels.width()) * pixels.height();
    return shownArea > largePictureArea && shownArea >= scaleDownRatio * drawnArea;
}

void RoundedImageItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void RoundedImageItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        polish();
}

void RoundedImageItem::updatePolish()
{
    // Whatever a background render still brings is out of date from here on.
    const quint64 generation = ++m_renderGeneration;
    setRenderingInBackground(false);
    const Placement placement = place(boundingRect(), m_image.size(), m_fillMode);
    if (m_image.isNull() || placement.target.isEmpty()) {
        show({}, {}, {});
        return;
    }
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(std::max(1, int(std::lround(placement.target.width() * ratio))),
                       std::max(1, int(std::lround(placement.target.height() * ratio))));
    const bool opaque = m_backdropColor.alpha() == 255;
    if (m_cornerRadius <= 0 && !opaque && !drawsScaledDown(placement.source.size(), pixels)) {
        show(m_image, placement.target, placement.source);
        return;
    }
    RoundedImage::Request request{m_image, placement.source, pixels, m_cornerRadius * ratio};
    if (opaque) {
        request.backdrop = m_backdropColor;
        request.borderColor = m_borderColor;
        request.borderWidth = m_borderWidth * ratio;
        // The item's bounds in the picture's pixels.
        const qreal scaleX = pixels.width() / placement.target.width();
        const qreal scaleY = pixels.height() / placement.target.height();
        request.frame = QRectF(-placement.target.x() * scaleX, -placement.target.y() * scaleY, width() * scaleX,
                               height() * scaleY);
        request.frameRadius = m_cornerRadius * ratio;
    }
    const QString key = RoundedImage::cacheKey(request);
    std::optional<QImage> picture = RoundedImage::cached(key);
    // Only a picture that shows in this frame is worth its time here: one outside the window
    // or clipped away (a tile a scrolling view readies ahead of its edge) is rounded on the
    // pool and is there before it scrolls in.
    if (!picture && RoundedImage::rendersInline(request) && itemShownInWindow(*this) && inlineTimeLeft()) {
        QElapsedTimer rendering;
        rendering.start();
        picture = RoundedImage::render(request);
        inlineBudget().spent += rendering.nsecsElapsed();
        RoundedImage::insert(key, *picture);
    }
    if (picture) {
        show(*picture, pixelExact(placement.target, *picture, ratio), QRectF(QPointF(0, 0), picture->size()));
        return;
    }
    // Until the picture is ready the previous one (if any) stretches over the new bounds.
    if (!m_picture.isNull())
        show(m_picture, placement.target, m_source);
    setRenderingInBackground(true);
    renderInBackground(request, key, generation);
}

QCoro::Task<> RoundedImageItem::renderInBackground(RoundedImage::Request request, QString key, quint64 generation)
{
    QPointer<RoundedImageItem> self(this);
    QFuture<QImage> rendering
        = ImageWorkPool::run([request] { return RoundedImage::render(request); });
    const QImage picture = co_await rendering;
    RoundedImage::insert(key, picture);
    if (!self || self->m_renderGeneration != generation)
        co_return;
    const qreal ratio = self->window() ? self->window()->effectiveDevicePixelRatio() : 1.0;
    self->show(picture,
               pixelExact(self->place(self->boundingRect(), self->m_image.size(), self->m_fillMode).target, picture,
                          ratio),
               QRectF(QPointF(0, 0), picture.size()));
    self->setRenderingInBackground(false);
}

void RoundedImageItem::setRenderingInBackground(bool rendering)
{
    if (m_renderingInBackground == rendering)
        return;
    m_renderingInBackground = rendering;
    Q_EMIT renderingInBackgroundChanged();
}

void RoundedImageItem::show(const QImage &picture, const QRectF &target, const QRectF &source)
{
    if (picture.cacheKey() != m_picture.cacheKey() || picture.isNull() != m_picture.isNull())
        m_textureDirty = true;
    m_picture = picture;
    m_target = target;
    m_source = source;
    update();
}

QSGNode *RoundedImageItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (m_target.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    QSGImageNode *node = PictureNode::node(window(), oldNode, m_picture, std::exchange(m_textureDirty, false));
    if (!node)
        return nullptr;
    node->setFiltering(pictureFiltering(m_source, m_target, window()->effectiveDevicePixelRatio(), smooth()));
    node->setRect(m_target);
    node->setSourceRect(m_source);
    return node;
}
