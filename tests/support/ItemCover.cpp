#include "ItemCover.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace ItemCover {

namespace {

// The children in the order they are drawn: by z, then in declaration order.
QList<QQuickItem *> drawnChildren(const QQuickItem *item)
{
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

// Every item below `item` and `item` itself in the order they are drawn.
void appendInDrawingOrder(QQuickItem *item, QList<QQuickItem *> &order)
{
    const QList<QQuickItem *> children = drawnChildren(item);
    for (QQuickItem *child : children) {
        if (child->z() < 0)
            appendInDrawingOrder(child, order);
    }
    order.append(item);
    for (QQuickItem *child : children) {
        if (child->z() >= 0)
            appendInDrawingOrder(child, order);
    }
}

bool isShown(const QQuickItem *item)
{
    if (!item->isVisible())
        return false;
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (up->opacity() <= 0)
            return false;
    }
    return true;
}

bool draws(const QQuickItem *item)
{
    return item->flags().testFlag(QQuickItem::ItemHasContents);
}

bool isInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (up == ancestor)
            return true;
    }
    return false;
}

QString describe(const QQuickItem *item)
{
    const QRectF r = visibleSceneRect(item);
    return QStringLiteral("%1 (%2) %3,%4 %5×%6")
        .arg(item->objectName(), QString::fromLatin1(item->metaObject()->className()))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

} // namespace

QRectF visibleSceneRect(const QQuickItem *item)
{
    QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip())
            rect &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
    }
    return rect;
}

QStringList coveringItems(const QQuickItem *target)
{
    QList<QQuickItem *> order;
    appendInDrawingOrder(target->window()->contentItem(), order);
    const qsizetype at = order.indexOf(const_cast<QQuickItem *>(target));
    const QRectF area = visibleSceneRect(target);
    QStringList covering;
    for (qsizetype i = at + 1; at >= 0 && i < order.size(); ++i) {
        const QQuickItem *item = order.at(i);
        if (isInside(item, target) || !isShown(item) || !draws(item))
            continue;
        if (visibleSceneRect(item).intersects(area))
            covering.append(describe(item));
    }
    return covering;
}

QStringList itemsWithin(const QQuickItem *container, const QRectF &sceneRect)
{
    QList<QQuickItem *> items;
    appendInDrawingOrder(const_cast<QQuickItem *>(container), items);
    QStringList found;
    for (const QQuickItem *item : std::as_const(items)) {
        if (item == container || !isShown(item))
            continue;
        if (!draws(item) && item->acceptedMouseButtons() == Qt::NoButton)
            continue;
        if (visibleSceneRect(item).intersects(sceneRect))
            found.append(describe(item));
    }
    return found;
}

} // namespace ItemCover
