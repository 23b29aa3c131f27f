#include "GlobeTilePicture.h"

#include "RoundedImage.h"
#include "RoundedImageItem.h"
#include "ShellShadow.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>

GlobeTilePicture::GlobeTilePicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void GlobeTilePicture::setPicture(const QImage &picture)
{
    if (picture.cacheKey() == m_picture.cacheKey())
        return;
    m_picture = picture;
    refresh();
    Q_EMIT pictureChanged();
}

void GlobeTilePicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        refresh();
}

void GlobeTilePicture::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        refresh();
}

void GlobeTilePicture::refresh()
{
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(qCeil(width() * scale), qCeil(height() * scale));
    m_face = face(m_picture, pixels, scale);
    m_faceDirty = true;
    update();
}

QImage GlobeTilePicture::face(const QImage &picture, const QSize &pixelSize, qreal scale)
{
    if (picture.isNull() || pixelSize.isEmpty())
        return {};
    static QCache<QString, QImage> faces(200);
    const QString key = QStringLiteral("%1|%2x%3|%4")
                            .arg(picture.cacheKey())
                            .arg(pixelSize.width())
                            .arg(pixelSize.height())
                            .arg(scale);
    if (const QImage *cached = faces.object(key))
        return *cached;
    const QRectF bounds(QPointF(0, 0), QSizeF(pixelSize));
    const RoundedImageItem::Placement placed =
        RoundedImageItem::place(bounds, picture.size(), RoundedImageItem::PreserveAspectCrop);
    const qreal radius = cornerFactor * std::min(pixelSize.width(), pixelSize.height());
    QImage rounded = RoundedImage::render({picture, placed.source, pixelSize, radius});
    {
        QPainter border(&rounded);
        border.setRenderHint(QPainter::Antialiasing);
        const qreal line = borderWidth * scale;
        border.setPen(QPen(QColor(255, 255, 255, qRound(0.08 * 255)), line));
        border.setBrush(Qt::NoBrush);
        border.drawRoundedRect(bounds.adjusted(line / 2, line / 2, -line / 2, -line / 2), radius - line / 2,
                               radius - line / 2);
    }
    const int margin = qCeil(shadowMargin * scale);
    const int blur = qRound(shadowBlur * scale);
    QImage made(pixelSize.width() + 2 * margin, pixelSize.height() + 2 * margin + qCeil(shadowOffset * scale),
                QImage::Format_ARGB32_Premultiplied);
    made.fill(Qt::transparent);
    QPainter painter(&made);
    // The shadow: the nine-patch of the kit's shadows, corners as they are, edges stretched.
    const QImage patch = ShellShadow::picture(qRound(radius), blur, QColor(0, 0, 0, qRound(shadowOpacity * 255)));
    const int c = ShellShadow::cornerSide(qRound(radius), blur);
    const QRect area(margin - 2 * blur, margin - 2 * blur + qRound(shadowOffset * scale),
                     pixelSize.width() + 4 * blur, pixelSize.height() + 4 * blur);
    const int w = area.width() - 2 * c;
    const int h = area.height() - 2 * c;
    const auto piece = [&](int x, int y, int width, int height, int sx, int sy, int sw, int sh) {
        if (width > 0 && height > 0)
            painter.drawImage(QRect(x, y, width, height), patch, QRect(sx, sy, sw, sh));
    };
    const int l = area.left(), t = area.top(), r = area.left() + c + w, b = area.top() + c + h;
    piece(l, t, c, c, 0, 0, c, c);
    piece(l + c, t, w, c, c, 0, 1, c);
    piece(r, t, c, c, c + 1, 0, c, c);
    piece(l, t + c, c, h, 0, c, c, 1);
    piece(l + c, t + c, w, h, c, c, 1, 1);
    piece(r, t + c, c, h, c + 1, c, c, 1);
    piece(l, b, c, c, 0, c + 1, c, c);
    piece(l + c, b, w, c, c, c + 1, 1, c);
    piece(r, b, c, c, c + 1, c + 1, c, c);
    painter.drawImage(QPoint(margin, margin), rounded);
    painter.end();
    faces.insert(key, new QImage(made));
    return made;
}

QSGNode *GlobeTilePicture::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (m_face.isNull() || !window()) {
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (m_faceDirty) {
        delete node; // a new face gets a new node, which owns its texture
        node = nullptr;
        m_faceDirty = false;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setTexture(window()->createTextureFromImage(m_face));
    }
    node->setFiltering(QSGTexture::Linear);
    node->setRect(boundingRect().adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin + shadowOffset));
    return node;
}
