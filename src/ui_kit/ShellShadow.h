#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>

#include <array>

// The soft shadow of a rounded rectangle the size of the item, moved down by `offsetY`: dark
// at the item's edges, it fades out over `blur` beyond them. Drawn as a nine-patch of one small
// pre-blurred picture (corners as they are, the middle stretched, the edges from pictures of
// their rows at length), so it needs no shader and shows on every renderer, the software one
// included. Put it under the shape it belongs to. Set `hollow`
// when that shape is opaque: the middle it hides is then left out, which spares the software
// renderer a see-through blend the size of the shape on every frame.
class ShellShadow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY blurChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY offsetYChanged)
    Q_PROPERTY(bool hollow READ hollow WRITE setHollow NOTIFY hollowChanged)

public:
    explicit ShellShadow(QQuickItem *parent = nullptr);

    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal offsetY() const { return m_offsetY; }
    void setOffsetY(qreal offset);
    bool hollow() const { return m_hollow; }
    void setHollow(bool hollow);

    // The nine-patch picture, in pixels: a (2c + 1)-pixel square, c = radius + 2 × blur, whose
    // corner squares of side c are the shadow's corners and whose middle row and column are
    // its edges. Cached per radius, blur and colour.
    static QImage picture(int radius, int blur, const QColor &color);
    static int cornerSide(int radius, int blur) { return radius + 2 * blur; }

    // The edges at length: rows of the picture's middle row (the left and right edges), or as
    // many columns of its middle column (the top and bottom ones). An edge is drawn from them at
    // its own size, not stretched from one row: the software renderer stretches a picture by
    // filtering each of its pixels, on threads the frame then waits for. Each is as long as the
    // item's edges need (`edgePictureLength`), up to `edgeLength`, beyond which it is stretched.
    // Cached per radius, blur, colour and length.
    static constexpr int edgeLength = 1024;
    static constexpr int shortestEdgeLength = 16;
    static QImage edgePicture(int radius, int blur, const QColor &color, Qt::Orientation orientation,
                              int length = edgeLength);
    // The length of the edge picture for edges `pixels` long: the next power of two, from
    // `shortestEdgeLength` to `edgeLength`. A shadow that grows past it gets longer ones.
    static int edgePictureLength(qreal pixels);

    // One of the nine patches, in reading order: where it is drawn (item coordinates; empty
    // when it is left out), from which picture and which part of it (in pixels).
    enum class PatchPicture { Corners, Rows, Columns };
    struct Patch
    {
        QRectF rect;
        PatchPicture picture = PatchPicture::Corners;
        QRectF source;
    };
    struct Shape
    {
        QSizeF size;
        qreal cornerRadius = 0;
        qreal blur = 8;
        qreal offsetY = 0;
        bool hollow = false;
    };
    static std::array<Patch, 9> patches(const Shape &shape, qreal devicePixelRatio);

Q_SIGNALS:
    void cornerRadiusChanged();
    void blurChanged();
    void colorChanged();
    void offsetYChanged();
    void hollowChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    void changed();

    qreal m_cornerRadius = 0;
    qreal m_blur = 8;
    QColor m_color = QColor(0, 0, 0, 90);
    qreal m_offsetY = 0;
    bool m_hollow = false;
    bool m_pictureDirty = true;
    // The lengths of the edge pictures the shadow is drawn from now.
    int m_rowsLength = 0;
    int m_columnsLength = 0;
};
