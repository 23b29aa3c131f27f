#pragma once

#include <QRect>
#include <QSize>
#include <QString>

// What a screen capture records: a rectangle of the X root window (a whole screen or an area
// of one, in device pixels) or one client window, scaled to `outputSize` pixels.
struct CaptureTarget
{
    enum class Kind { display, area, window };

    Kind kind = Kind::display;
    QRect sourceRect;   // display and area: root-window pixels, end inclusive as the X server counts
    quint32 window = 0; // window: the X window id
    QSize outputSize;

    static CaptureTarget region(Kind kind, const QRect &sourceRect, const QSize &outputSize);
    static CaptureTarget ofWindow(quint32 window, const QSize &outputSize);
};
