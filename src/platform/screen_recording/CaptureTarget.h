#pragma once

#include "ScreenCastSource.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// What a screen capture records: a rectangle of the X root window (a whole screen or an area
// of one, in device pixels), one client window, or the stream of a desktop portal's screen cast
// (Wayland), scaled to `outputSize` pixels.
struct CaptureTarget
{
    enum class Kind { display, area, window };

    Kind kind = Kind::display;
    QRect sourceRect;   // display and area: root-window pixels, end inclusive as the X server counts
    quint32 window = 0; // window: the X window id
    QSize outputSize;
    // Set for a screen cast; the X fields above are then unused.
    std::optional<ScreenCastSource> screenCast;

    static CaptureTarget region(Kind kind, const QRect &sourceRect, const QSize &outputSize);
    static CaptureTarget ofWindow(quint32 window, const QSize &outputSize);
    static CaptureTarget ofScreenCast(Kind kind, const ScreenCastSource &source, const QSize &outputSize);
};
