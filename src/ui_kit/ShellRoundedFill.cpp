#include "ShellRoundedFill.h"

#include "PictureNode.h"

#include <QCache>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Drawn as a Rectangle of `radius` draws itself, antialiased. Made and kept on the interface's
// thread (in the polish), so the cache needs no lock.
QImage roundedFill(QSize pixels, qreal ratio, const QColor &color, qreal radius)
{
    static QCache<QString, QImage> pictures(8);
    const QString key = QStringLiteral("%1x%2@%3 %4 r%5")
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(ratio)
                            .arg(color.name(QColor::HexArgb))
                            .arg(radius);
    if (const QImage *cached = pictures.object(key))
        return *cached;
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QRectF bounds(QPointF(0, 0), QSizeF(pixels) / ratio);
    const qreal shown = std::clamp<qreal>(radius, 0, std::min(bounds.width(), bounds.height()) / 2);
    painter.drawRoundedRect(bounds, shown, shown);
    painter.end();
    pictures.insert(key, new QImage(picture));
    return picture;
}

} // namespace

ShellRoundedFill::ShellRoundedFill(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ShellRoundedFill::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    polish();
    Q_EMIT colorChanged();
}

void ShellRoundedFill::setRadius(qreal radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    polish();
    Q_EMIT radiusChanged();
}

void ShellRoundedFill::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void ShellRoundedFill::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        polish();
}

void ShellRoundedFill::updatePolish()
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    const QImage made =
        pixels.isEmpty() || m_color.alpha() == 0 ? QImage() : roundedFill(pixels, ratio, m_color, m_radius);
    if (made.cacheKey() == m_picture.cacheKey())
        return; // the picture it shows (shared by every fill of its size and colour)
    m_picture = made;
    m_textureDirty = true;
    update();
}

QSGNode *ShellRoundedFill::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    return PictureNode::update(window(), oldNode, m_picture, std::exchange(m_textureDirty, false));
}
