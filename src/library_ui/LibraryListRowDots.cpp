#include "LibraryListRowDots.h"

#include "SampleRowFields.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

LibraryListRowDots::LibraryListRowDots(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setImplicitHeight(dotSize);
}

SampleRowFields *LibraryListRowDots::fields() const
{
    return m_fields;
}

void LibraryListRowDots::setFields(SampleRowFields *fields)
{
    if (m_fields == fields)
        return;
    disconnect(m_connection);
    m_fields = fields;
    if (fields)
        m_connection = connect(fields, &SampleRowFields::fieldsChanged, this, &LibraryListRowDots::follow);
    Q_EMIT fieldsChanged();
    follow();
}

void LibraryListRowDots::follow()
{
    const QList<QColor> colors = m_fields ? m_fields->palette() : QList<QColor>();
    if (colors == m_colors)
        return;
    m_colors = colors;
    const qsizetype count = colors.size();
    setImplicitWidth(count > 0 ? double(count) * dotSize + double(count - 1) * dotSpacing : 0);
    m_pictureDirty = true;
    update();
    Q_EMIT colorsChanged();
}

QImage LibraryListRowDots::picture(const QList<QColor> &colors, qreal ratio)
{
    if (colors.isEmpty())
        return {};
    const qsizetype count = colors.size();
    const QSizeF size(double(count) * dotSize + double(count - 1) * dotSpacing, dotSize);
    QImage image(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < count; ++i) {
        painter.setBrush(colors.at(i));
        painter.drawEllipse(QRectF(double(i) * (dotSize + dotSpacing), 0, dotSize, dotSize));
    }
    return image;
}

void LibraryListRowDots::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
        m_pictureDirty = true;
        update();
    }
}

QSGNode *LibraryListRowDots::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (m_colors.isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (m_pictureDirty) {
        // A node of its own for the new picture, which owns it.
        delete node;
        node = nullptr;
        m_pictureDirty = false;
    }
    if (!node) {
        const qreal ratio = window()->effectiveDevicePixelRatio();
        const QImage image = picture(m_colors, ratio);
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setTexture(window()->createTextureFromImage(image));
        node->setFiltering(QSGTexture::Nearest);
        // Exactly the picture's size in pixels: a texture drawn at another size is scaled on
        // every frame.
        node->setRect(QRectF(0, 0, image.width() / ratio, image.height() / ratio));
    }
    return node;
}
