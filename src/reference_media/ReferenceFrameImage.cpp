#include "ReferenceFrameImage.h"

#include <QPainter>

ReferenceFrameImage::ReferenceFrameImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void ReferenceFrameImage::setImage(const QVariant &image)
{
    const QImage next = image.value<QImage>();
    if (next == m_image)
        return;
    m_image = next;
    Q_EMIT imageChanged();
    update();
}

void ReferenceFrameImage::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF target(width(), height());
    const QSizeF scaled = QSizeF(m_image.size()).scaled(target, Qt::KeepAspectRatioByExpanding);
    const QRectF source((scaled.width() - target.width()) / 2 * m_image.width() / scaled.width(),
                        (scaled.height() - target.height()) / 2 * m_image.height() / scaled.height(),
                        target.width() * m_image.width() / scaled.width(),
                        target.height() * m_image.height() / scaled.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(QPointF(0, 0), target), m_image, source);
}
