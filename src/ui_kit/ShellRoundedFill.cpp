#include "ShellRoundedFill.h"

#include "PictureNode.h"
#include "RoundedImage.h"

#include <QQuickWindow>

#include <cmath>
#include <utility>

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
    const QImage made = pixels.isEmpty() || m_color.alpha() == 0
                            ? QImage()
                            : RoundedImage::filledRectangle(pixels, ratio, m_radius, m_color, Qt::transparent, {});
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
