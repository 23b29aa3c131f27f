#pragma once

#include <QImage>
#include <QQuickItem>
#include <qqmlintegration.h>

// The face of one welcome-globe tile: its picture cropped to fill the item, the corners cut to
// 0.12 of the shorter side, the hairline border drawn in and the soft shadow beneath (black at
// 35 %, blurred 14 points, 8 points down, spilling outside the item), all in one picture made
// once per picture and size on the CPU. The globe turns dozens of these every frame; one plain
// image each keeps that cheap on every renderer, the software one included.
class GlobeTilePicture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage picture READ picture WRITE setPicture NOTIFY pictureChanged)

public:
    static constexpr double cornerFactor = 0.12;
    static constexpr double borderWidth = 0.5;
    static constexpr double shadowBlur = 14;
    static constexpr double shadowOffset = 8;
    static constexpr double shadowOpacity = 0.35;
    // How far the shadow reaches beyond the item on each side (below: plus the offset).
    static constexpr double shadowMargin = 2 * shadowBlur;

    explicit GlobeTilePicture(QQuickItem *parent = nullptr);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);

    // The face of `picture` for an item of `pixelSize`, `scale` device pixels per point, with the
    // shadow's margins around it (cached).
    static QImage face(const QImage &picture, const QSize &pixelSize, qreal scale);

Q_SIGNALS:
    void pictureChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    void refresh();

    QImage m_picture;
    QImage m_face;
    bool m_faceDirty = false;
};
