#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// The rules of the area overlay: the rectangle a drag spans, which selections count, the size
// label and where the chosen area lies on its screen. The overlay's view only draws them.
class AreaSelectionGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qreal minimumSide = 40;

    using QObject::QObject;

    // The rectangle between the drag's start and the pointer, whichever way it was dragged;
    // not clipped to the screen.
    Q_INVOKABLE static QRectF selection(QPointF start, QPointF current);
    // A selection counts when it is at least 40 wide and 40 high.
    Q_INVOKABLE static bool accepts(QRectF selection);
    // "640 × 400": the whole width and height, fractions dropped.
    Q_INVOKABLE static QString sizeLabel(QRectF selection);
    // The selection (global points) relative to the top-left corner of its screen.
    Q_INVOKABLE static QRectF sourceRect(QRectF selection, QRect screenGeometry);
    // A selection in the coordinates of an overlay view `viewSize` large, which draws the whole
    // picture of the screen at `screenGeometry`, in global points. The overlay covers its screen,
    // so this only moves it; where the desktop gave the overlay less room (a bar left visible, a
    // tiled window), the picture is squeezed into it and the selection is stretched back.
    Q_INVOKABLE static QRectF onScreen(QRectF selection, QSizeF viewSize, QRect screenGeometry);
    // The frame of the outline drawn 4 outside a recorded area.
    Q_INVOKABLE static QRectF outlineFrame(QRectF area);
};
