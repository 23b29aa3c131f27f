#include "GlobeBackdrop.h"

#include <QPainter>
#include <QRadialGradient>

GlobeBackdrop::GlobeBackdrop(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void GlobeBackdrop::setInnerColor(const QColor &color)
{
    if (color == m_innerColor)
        return;
    m_innerColor = color;
    update();
    Q_EMIT innerColorChanged();
}

void GlobeBackdrop::setOuterColor(const QColor &color)
{
    if (color == m_outerColor)
        return;
    m_outerColor = color;
    update();
    Q_EMIT outerColorChanged();
}

void GlobeBackdrop::paint(QPainter *painter)
{
    const qreal radius = std::min(width(), height()) / 2;
    if (radius <= 0)
        return;
    const QPointF light(lightX * width(), lightY * height());
    QRadialGradient shade(light, reach * radius, light, 0);
    shade.setColorAt(0, m_innerColor);
    shade.setColorAt(1, m_outerColor);
    painter->setPen(Qt::NoPen);
    painter->setBrush(shade);
    painter->drawEllipse(QPointF(width() / 2, height() / 2), radius, radius);
}
