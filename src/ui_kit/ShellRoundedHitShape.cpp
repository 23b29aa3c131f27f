#include "ShellRoundedHitShape.h"

#include <algorithm>

ShellRoundedHitShape::ShellRoundedHitShape(QObject *parent)
    : QObject(parent)
{
}

void ShellRoundedHitShape::setItem(QQuickItem *item)
{
    if (m_item == item)
        return;
    m_item = item;
    Q_EMIT itemChanged();
}

void ShellRoundedHitShape::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
}

bool ShellRoundedHitShape::contains(const QPointF &point) const
{
    if (!m_item)
        return false;
    const qreal width = m_item->width();
    const qreal height = m_item->height();
    if (point.x() < 0 || point.y() < 0 || point.x() > width || point.y() > height)
        return false;
    const qreal r = std::min({m_radius, width / 2, height / 2});
    const qreal dx = std::max({r - point.x(), 0.0, point.x() - (width - r)});
    const qreal dy = std::max({r - point.y(), 0.0, point.y() - (height - r)});
    return dx * dx + dy * dy <= r * r;
}
