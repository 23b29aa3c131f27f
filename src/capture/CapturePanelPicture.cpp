#include "CapturePanelPicture.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QtQuick/qsgtexture_platform.h>

#include <cmath>
#include <memory>
#include <utility>

namespace {

// Whether `image` is laid out as the texture takes it: 32-bit words 0xAARRGGBB, which a
// little-endian machine stores as the bytes B, G, R, A.
bool isBgraWords(const QImage &image)
{
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return false;
    const QImage::Format format = image.format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

// The desktop OpenGL context the scene graph renders with on this thread, if it does.
QOpenGLContext *desktopGlContext(QQuickWindow &window)
{
    if (window.rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)
        return nullptr;
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context && !context->isOpenGLES() ? context : nullptr;
}

// The picture's texture node: an image node drawing the texture over the item, and the
// texture. On desktop OpenGL the texture is one the node makes and keeps, and a picture is
// written into it; elsewhere each picture brings a texture of its own.
class PanelPictureNode : public QSGNode
{
public:
    PanelPictureNode(QQuickWindow &window, QSize size)
        : m_window(window)
        , m_size(size)
        , m_image(window.createImageNode())
    {
        m_image->setOwnsTexture(false);
        appendChildNode(m_image);
        if (QOpenGLContext *context = desktopGlContext(window))
            makeGlTexture(*context->functions());
    }

    ~PanelPictureNode() override
    {
        // The image node (a child) goes after this, and does not touch the texture.
        m_texture.reset();
        // Nodes go on the render thread with the scene graph's context current.
        QOpenGLContext *context = QOpenGLContext::currentContext();
        if (m_glTexture && context)
            context->functions()->glDeleteTextures(1, &m_glTexture);
    }

    QSize size() const { return m_size; }
    bool keepsTexture() const { return m_glTexture != 0; }
    bool hasTexture() const { return m_texture != nullptr; }

    // Shows `picture` (of this node's size).
    void fill(const QImage &picture)
    {
        if (!m_glTexture) {
            m_texture.reset(m_window.createTextureFromImage(picture));
            m_image->setTexture(m_texture.get());
            return;
        }
        QOpenGLContext *context = QOpenGLContext::currentContext();
        if (!context)
            return;
        const QImage words = isBgraWords(picture) ? picture : picture.convertToFormat(QImage::Format_RGB32);
        QOpenGLFunctions &gl = *context->functions();
        gl.glBindTexture(GL_TEXTURE_2D, m_glTexture);
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(words.bytesPerLine() / 4));
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_size.width(), m_size.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                           words.constBits());
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        // The scene graph's renderer sees the texture's new contents as a new material.
        m_image->markDirty(QSGNode::DirtyMaterial);
    }

    // Draws the texture over `rect`, which measures `pixels` device pixels.
    void place(const QRectF &rect, QSize pixels, bool smooth)
    {
        m_image->setRect(rect);
        m_image->setSourceRect(QRectF(QPointF(0, 0), m_size));
        // A picture drawn pixel for pixel looks the same either way, and a software renderer
        // copies it straight over without filtering.
        const bool scaled = pixels != m_size;
        m_image->setFiltering(smooth && scaled ? QSGTexture::Linear : QSGTexture::Nearest);
    }

private:
    void makeGlTexture(QOpenGLFunctions &gl)
    {
        gl.glGenTextures(1, &m_glTexture);
        gl.glBindTexture(GL_TEXTURE_2D, m_glTexture);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Unsized RGBA in the layout of the pictures: the driver keeps it as BGRA, so that a
        // picture is copied in as it is. Allocating (and clearing) it happens here, once.
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_size.width(), m_size.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                        nullptr);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        // The picture's alpha bytes are whatever the display server left there: drawn opaque.
        m_texture.reset(QNativeInterface::QSGOpenGLTexture::fromNative(m_glTexture, &m_window, m_size));
        m_image->setTexture(m_texture.get());
    }

    QQuickWindow &m_window;
    QSize m_size;
    QSGImageNode *m_image;
    std::unique_ptr<QSGTexture> m_texture;
    GLuint m_glTexture = 0;
};

} // namespace

CapturePanelPicture::CapturePanelPicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void CapturePanelPicture::setImage(const QImage &image)
{
    m_image = image;
    if (!image.isNull())
        m_pictureSize = image.size();
    m_imageChanged = true;
    update();
}

QSize CapturePanelPicture::pixelSize() const
{
    if (m_pictureSize.isValid())
        return m_pictureSize;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return QSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
}

QSGNode *CapturePanelPicture::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<PanelPictureNode *>(oldNode);
    const QSize size = pixelSize();
    const bool changed = std::exchange(m_imageChanged, false);
    // Written into the kept texture, or held by a texture of its own: not needed here after this.
    const QImage picture = std::exchange(m_image, QImage());
    if (node && (node->size() != size || (changed && picture.isNull() && !node->keepsTexture()))) {
        delete node;
        node = nullptr;
    }
    if (!window() || size.isEmpty())
        return nullptr;
    if (!node) {
        // Elsewhere than on desktop OpenGL a texture comes with a picture.
        if (picture.isNull() && !desktopGlContext(*window()))
            return nullptr;
        node = new PanelPictureNode(*window(), size);
        if (node->keepsTexture())
            ++m_texturesMade;
    }
    if (changed && !picture.isNull()) {
        node->fill(picture);
        if (!node->keepsTexture())
            ++m_texturesMade;
    }
    if (!node->hasTexture()) {
        delete node;
        return nullptr;
    }
    m_textureSize = size;
    const qreal ratio = window()->effectiveDevicePixelRatio();
    node->place(boundingRect(), QSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio))), smooth());
    return node;
}
