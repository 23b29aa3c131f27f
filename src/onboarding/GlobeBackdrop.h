#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <qqmlintegration.h>

// The dark disc behind the welcome globe: a circle filling the item, shaded from `innerColor`
// near its upper left (0.38 across, 0.32 down) to `outerColor` at 1.15 of its radius from
// there. Painted by the item itself so the globe's first frame needs no shape module.
class GlobeBackdrop : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor innerColor READ innerColor WRITE setInnerColor NOTIFY innerColorChanged)
    Q_PROPERTY(QColor outerColor READ outerColor WRITE setOuterColor NOTIFY outerColorChanged)

public:
    static constexpr double lightX = 0.38;
    static constexpr double lightY = 0.32;
    static constexpr double reach = 1.15;

    explicit GlobeBackdrop(QQuickItem *parent = nullptr);

    QColor innerColor() const { return m_innerColor; }
    void setInnerColor(const QColor &color);
    QColor outerColor() const { return m_outerColor; }
    void setOuterColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void innerColorChanged();
    void outerColorChanged();

private:
    QColor m_innerColor;
    QColor m_outerColor;
};
