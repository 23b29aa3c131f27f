#pragma once

#include <QQuickItem>

#include <algorithm>

// Finding drawn items below an item: delegates are child items, not QObject children, so
// findChild does not see them.
namespace ProfileItems {

// The items named `name` drawn inside `item`, in item order.
inline QList<QQuickItem *> itemsNamed(QQuickItem *item, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        found += itemsNamed(child, name);
    }
    return found;
}

inline QQuickItem *itemNamed(QQuickItem *item, const QString &name)
{
    const QList<QQuickItem *> found = itemsNamed(item, name);
    return found.isEmpty() ? nullptr : found.first();
}

// Whether a remote image below `item` is still loading.
inline bool imageLoading(QQuickItem *item)
{
    if (item->inherits("StorageAsyncImage") && item->property("loading").toBool())
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), imageLoading);
}

} // namespace ProfileItems
