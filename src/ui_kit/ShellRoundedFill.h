#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A rounded rectangle of one colour filling the item, drawn once into a picture at the
// window's pixel ratio and shown as that picture; for a see-through fill over what moves, such
// as a tile's hover lift. The software renderer fills a Rectangle anew on every frame, and a
// see-through one large enough is blended by Qt's painter on Qt's thread pool while the frame
// waits for every piece; a picture is copied in one go. Pictures of one size, colour and
// radius are made once and shared (RoundedImage::filledRectangle).
class ShellRoundedFill : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged FINAL)

public:
    explicit ShellRoundedFill(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

Q_SIGNALS:
    void colorChanged();
    void radiusChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    QColor m_color = Qt::white;
    qreal m_radius = 0;
    QImage m_picture;
    bool m_textureDirty = false;
};
