#include "LibraryRowPicture.h"

#include <QQuickWindow>
#include <QSGImageNode>

LibraryRowPicture::LibraryRowPicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

SampleRowFields *LibraryRowPicture::fields() const
{
    return m_fields;
}

void LibraryRowPicture::setFields(SampleRowFields *fields)
{
    if (m_fields == fields)
        return;
    disconnect(m_connection);
    m_fields = fields;
    if (fields)
        m_connection = connect(fields, &SampleRowFields::fieldsChanged, this, &LibraryRowPicture::followFields);
    Q_EMIT fieldsChanged();
    followFields();
}

void LibraryRowPicture::followFields()
{
    follow(m_fields);
}

void LibraryRowPicture::pictureChanged()
{
    m_pictureDirty = true;
    update();
}

void LibraryRowPicture::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        pictureChanged();
}

QSGNode *LibraryRowPicture::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (m_pictureDirty || !window()) {
        // A node of its own for the new picture, which owns it.
        delete node;
        node = nullptr;
        m_pictureDirty = false;
    }
    if (node || !window())
        return node;
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QImage image = currentPicture(ratio);
    if (image.isNull())
        return nullptr;
    node = window()->createImageNode();
    node->setOwnsTexture(true);
    node->setTexture(window()->createTextureFromImage(image));
    node->setFiltering(QSGTexture::Nearest);
    // Exactly the picture's size in pixels: a texture drawn at another size is scaled on every
    // frame.
    node->setRect(QRectF(0, 0, image.width() / ratio, image.height() / ratio));
    return node;
}
