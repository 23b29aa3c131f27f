#pragma once

#include <QObject>
#include <qqmlintegration.h>

// The sideways swing of a view that draws attention to itself: animating `value` from one
// whole number to the next swings it right and left twice, 5 px each way, and brings it back
// to rest (at every whole number the offset is 0).
class ShakeCurve : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qreal amplitude = 5;

    explicit ShakeCurve(QObject *parent = nullptr);

    // x = 5 · sin(value · 4π).
    Q_INVOKABLE static qreal offset(qreal value);
};
