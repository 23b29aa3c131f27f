#pragma once

#include "RoundedImage.h"

#include <QCoroTask>
#include <QImage>
#include <QQuickItem>

// The drawing half of the kit's image views: shows an image in the item's bounds by
// `fillMode`, cut to `cornerRadius` (a radius of half the shorter side gives a circle or a
// capsule). The rounded picture is made once per image and size on the CPU (RoundedImage),
// so the corners hold on every renderer; without a radius the image is drawn as it is, unless
// it is large and drawn much smaller (see drawsScaledDown). A small picture is rounded at once
// when the item shows in the window, otherwise (and past a frame's share) on the thread pool.
//
// With an opaque `backdropColor` the picture is made opaque: drawn on that colour (which shows
// in its cut corners) with the outline of the item's bounds (`borderColor`, `borderWidth`,
// rounded to `cornerRadius`, inside the bounds as a bordered Rectangle draws it) over it
// where the outline crosses the picture. The software renderer then draws one opaque texture
// where it drew a see-through picture, a clip and a border over it; what lies around the
// picture (a fitted picture's bands, the rest of the outline) is for the item under it to draw.
class RoundedImageItem : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QColor backdropColor READ backdropColor WRITE setBackdropColor NOTIFY backdropColorChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)
    // The rounded picture of the current image and size is still being made on the thread pool.
    Q_PROPERTY(bool renderingInBackground READ isRenderingInBackground NOTIFY renderingInBackgroundChanged)

public:
    // PreserveAspectCropTop crops like PreserveAspectCrop but keeps the image's top edge.
    enum FillMode { Stretch, PreserveAspectFit, PreserveAspectCrop, PreserveAspectCropTop };
    Q_ENUM(FillMode)

    explicit RoundedImageItem(QQuickItem *parent = nullptr);

    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    QColor backdropColor() const { return m_backdropColor; }
    void setBackdropColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);

    // Where an image of `imageSize` is drawn in `bounds` (`target`) and which part of it
    // shows (`source`). A fitted image is placed on whole pixels of `bounds`.
    struct Placement
    {
        QRectF target;
        QRectF source;
    };
    static Placement place(const QRectF &bounds, const QSizeF &imageSize, FillMode mode);

    // A large picture drawn much smaller than it is (a fitted 48-megapixel design) is scaled
    // down on the thread pool and drawn at its drawn size even without a radius: handing the
    // whole picture to the renderer costs a long frame.
    static constexpr double largePictureArea = 4'000'000;
    static constexpr double scaleDownRatio = 4;
    static bool drawsScaledDown(const QSizeF &shown, const QSize &pixels);

    // The rounded picture of the current image and size is still being made on the thread
    // pool (what shows meanwhile is the previous picture, or nothing).
    bool isRenderingInBackground() const { return m_renderingInBackground; }

Q_SIGNALS:
    void fillModeChanged();
    void cornerRadiusChanged();
    void backdropColorChanged();
    void borderColorChanged();
    void borderWidthChanged();
    void renderingInBackgroundChanged();

protected:
    const QImage &image() const { return m_image; }
    // Shows `image` (null: nothing).
    void setImage(const QImage &image);

    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    void show(const QImage &picture, const QRectF &target, const QRectF &source);
    void setRenderingInBackground(bool rendering);
    QCoro::Task<> renderInBackground(RoundedImage::Request request, QString key, quint64 generation);

    FillMode m_fillMode = PreserveAspectCrop;
    qreal m_cornerRadius = 0;
    QColor m_backdropColor = Qt::transparent;
    QColor m_borderColor = Qt::transparent;
    qreal m_borderWidth = 0;
    QImage m_image;
    // What the scene graph draws: m_image itself or its rounded picture.
    QImage m_picture;
    QRectF m_target;
    QRectF m_source;
    bool m_textureDirty = false;
    quint64 m_renderGeneration = 0;
    bool m_renderingInBackground = false;
};
