#include "VorlaFlowLayout.h"

#include <algorithm>
#include <limits>

QList<VorlaFlowLayout::Row> VorlaFlowLayout::flowRows(const QList<QSizeF> &sizes, std::optional<qreal> width,
                                                      qreal spacing)
{
    const qreal limit = width.value_or(std::numeric_limits<qreal>::infinity());
    QList<Row> rows;
    Row current;
    for (int i = 0; i < sizes.size(); ++i) {
        const QSizeF size = sizes.at(i);
        const qreal candidate = current.indices.isEmpty() ? size.width() : current.width + spacing + size.width();
        if (!current.indices.isEmpty() && candidate > limit) {
            rows.append(current);
            current = Row{{i}, size.width(), size.height()};
            continue;
        }
        current.indices.append(i);
        current.width = candidate;
        current.height = std::max(current.height, size.height());
    }
    if (!current.indices.isEmpty())
        rows.append(current);
    return rows;
}

QSizeF VorlaFlowLayout::sizeThatFits(const QList<QSizeF> &sizes, std::optional<qreal> width, qreal spacing)
{
    const QList<Row> rows = flowRows(sizes, width, spacing);
    qreal widest = 0;
    qreal height = 0;
    for (const Row &row : rows) {
        widest = std::max(widest, row.width);
        height += row.height;
    }
    if (rows.size() > 1)
        height += spacing * (rows.size() - 1);
    return QSizeF(width.value_or(widest), height);
}

QList<QPointF> VorlaFlowLayout::placements(const QList<QSizeF> &sizes, qreal width, qreal spacing)
{
    QList<QPointF> points(sizes.size());
    qreal y = 0;
    for (const Row &row : flowRows(sizes, width, spacing)) {
        qreal x = 0;
        for (int index : row.indices) {
            points[index] = QPointF(x, y);
            x += sizes.at(index).width() + spacing;
        }
        y += row.height + spacing;
    }
    return points;
}

VorlaFlowLayout::VorlaFlowLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void VorlaFlowLayout::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(m_spacing, spacing))
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

void VorlaFlowLayout::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange)
        watch(value.item);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange || change == ItemVisibleHasChanged)
        polish();
}

void VorlaFlowLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void VorlaFlowLayout::watch(QQuickItem *child)
{
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

QList<QQuickItem *> VorlaFlowLayout::placedChildren() const
{
    QList<QQuickItem *> children;
    for (QQuickItem *child : childItems()) {
        // A Repeater is a child that only makes children.
        if (child->isVisible() && !child->inherits("QQuickRepeater"))
            children.append(child);
    }
    return children;
}

void VorlaFlowLayout::updatePolish()
{
    const QList<QQuickItem *> children = placedChildren();
    QList<QSizeF> sizes;
    sizes.reserve(children.size());
    for (QQuickItem *child : children)
        sizes.append(QSizeF(child->implicitWidth(), child->implicitHeight()));

    const QList<QPointF> points = placements(sizes, width(), m_spacing);
    for (int i = 0; i < children.size(); ++i) {
        children.at(i)->setPosition(points.at(i));
        children.at(i)->setSize(sizes.at(i));
    }
    setImplicitWidth(sizeThatFits(sizes, std::nullopt, m_spacing).width());
    setImplicitHeight(sizeThatFits(sizes, width(), m_spacing).height());
}
