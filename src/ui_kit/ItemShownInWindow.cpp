#include "ItemShownInWindow.h"

#include <QQuickItem>
#include <QQuickWindow>

bool itemShownInWindow(const QQuickItem &item)
{
    if (!item.window())
        return false;
    QRectF shown = item.mapRectToScene(item.boundingRect()) & QRectF(QPointF(0, 0), item.window()->size());
    for (const QQuickItem *above = item.parentItem(); above && !shown.isEmpty(); above = above->parentItem()) {
        if (above->clip())
            shown &= above->mapRectToScene(above->clipRect());
    }
    return !shown.isEmpty();
}
