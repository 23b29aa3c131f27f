#pragma once

#include <QImage>
#include <QQuickItem>

// The frozen picture of a capture overlay panel's screen, drawn over the item's bounds under
// the panel's view. The panel keeps this item, and with it the picture's texture, from one
// capture to the next: on OpenGL the texture is made once at the screen's size (before the
// first picture, so the panel's out-of-sight first frame makes it) and each picture is written
// into it as it was grabbed (32-bit BGRA, no conversion), instead of a fresh texture being
// allocated, cleared and filled on every capture. A picture of another size gets a texture of
// its size. The item lets go of a picture once it is in the texture. Until the first picture
// the texture is black; a null picture leaves the last one in it.
//
// On other graphics APIs each picture gets a texture of its own, and no picture draws nothing.
class CapturePanelPicture : public QQuickItem
{
    Q_OBJECT

public:
    explicit CapturePanelPicture(QQuickItem *parent = nullptr);

    // The picture the next frame draws (written into the kept texture at that frame's sync).
    void setImage(const QImage &image);
    // Whether the item still holds a picture not yet handed to the scene graph.
    bool holdsImage() const { return !m_image.isNull(); }
    // The size of the texture last drawn, in pixels (empty before the first frame). GUI thread
    // while no frame is synchronized.
    QSize textureSize() const { return m_textureSize; }
    // How many textures the item has made for its pictures.
    int texturesMade() const { return m_texturesMade; }

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    // The size the texture has: the picture's, or before one the item's in device pixels.
    QSize pixelSize() const;

    QImage m_image;
    // The size of the last picture set: its texture's.
    QSize m_pictureSize;
    bool m_imageChanged = false;
    QSize m_textureSize;
    int m_texturesMade = 0;
};
