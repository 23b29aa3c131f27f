#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QScreen;

// Where the capture panel's own window goes: near the top of the screen under the pointer,
// centred on its usable area, as tall as that area allows up to a limit.
namespace CaptureFlowPlacement {

inline constexpr int width = 380;
inline constexpr int maximumHeight = 640;

struct Screen
{
    QRect geometry;
    QRect availableGeometry;
};

// The index of the first screen whose geometry holds `pointer`, else of the primary one
// (`primary`); -1 when there is no screen.
int screenUnder(const QList<Screen> &screens, const QPoint &pointer, int primary);

// The height the panel may take on that screen (its usable height less 40, at most 640).
int maximumHeightOn(const Screen &screen);

// The window's frame for a content of `height` on that screen: horizontally centred on the
// usable area, its top 60 below the usable area's top.
QRect frame(const Screen &screen, int height);

// The application's screens, and the one under the mouse pointer (else the primary one).
QList<Screen> screens();
QScreen *screenUnderMouse();

} // namespace CaptureFlowPlacement
