#include "AreaSelectionGeometry.h"

#include <cmath>

QRectF AreaSelectionGeometry::selection(QPointF start, QPointF current)
{
    return QRectF(QPointF(std::min(start.x(), current.x()), std::min(start.y(), current.y())),
                  QSizeF(std::abs(current.x() - start.x()), std::abs(current.y() - start.y())));
}

bool AreaSelectionGeometry::accepts(QRectF selection)
{
    return selection.width() >= minimumSide && selection.height() >= minimumSide;
}

QString AreaSelectionGeometry::sizeLabel(QRectF selection)
{
    return QStringLiteral("%1 × %2").arg(qint64(selection.width())).arg(qint64(selection.height()));
}

QRectF AreaSelectionGeometry::sourceRect(QRectF selection, QRect screenGeometry)
{
    return selection.translated(-QPointF(screenGeometry.topLeft()));
}

QRectF AreaSelectionGeometry::onScreen(QRectF selection, QSizeF viewSize, QRect screenGeometry)
{
    if (viewSize.isEmpty() || screenGeometry.isEmpty())
        return selection.translated(QPointF(screenGeometry.topLeft()));
    const qreal scaleX = screenGeometry.width() / viewSize.width();
    const qreal scaleY = screenGeometry.height() / viewSize.height();
    return {screenGeometry.x() + selection.x() * scaleX, screenGeometry.y() + selection.y() * scaleY,
            selection.width() * scaleX, selection.height() * scaleY};
}

QRectF AreaSelectionGeometry::outlineFrame(QRectF area)
{
    return area.adjusted(-4, -4, 4, 4);
}
