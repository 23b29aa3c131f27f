#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>
#include <qqmlintegration.h>

// One small picture held in memory (a filmstrip frame), scaled to fill the item and cropped
// to it, centred; nothing while it holds no image.
class ReferenceFrameImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit ReferenceFrameImage(QQuickItem *parent = nullptr);

    QVariant image() const { return m_image.isNull() ? QVariant() : QVariant(m_image); }
    void setImage(const QVariant &image);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void imageChanged();

private:
    QImage m_image;
};
