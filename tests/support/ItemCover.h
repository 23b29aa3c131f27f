#pragma once

#include <QRectF>
#include <QStringList>

class QQuickItem;

// What stands over a part of a window, for tests that keep controls in sight and in reach.
// Items are described as "objectName (ClassName) x,y w×h" in scene coordinates.
namespace ItemCover {

// The part of the scene where the item shows: its rectangle cut by every clipping ancestor.
QRectF visibleSceneRect(const QQuickItem *item);

// The visible items drawn after `target` (above it) that draw something over its rectangle.
QStringList coveringItems(const QQuickItem *target);

// The visible items inside `container` (itself excluded) that draw something or take clicks
// within `sceneRect`.
QStringList itemsWithin(const QQuickItem *container, const QRectF &sceneRect);

} // namespace ItemCover
