#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <qqmlintegration.h>

// The Figma logo, drawn: five shapes on a 2 × 3 grid of cells, fitted at 2 : 3 into the
// space offered. Keeps its own colours.
class FigmaMark : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Corner { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8 };

    struct Shape
    {
        QRectF rect;
        int roundedCorners = 0; // Corner flags; radius of half a cell
        bool ellipse = false;
        QColor color;
    };

    explicit FigmaMark(QQuickItem *parent = nullptr);

    // The largest 2 : 3 frame inside `size`, centred.
    static QRectF frame(const QSizeF &size);
    // The five shapes in drawing order for a canvas of `size`.
    static QList<Shape> shapes(const QSizeF &size);

    void paint(QPainter *painter) override;
};
