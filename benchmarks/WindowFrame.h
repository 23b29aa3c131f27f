#pragma once

// Draws a frame of a shown window now, as the window's own update does on screen: the software
// render loop polishes, syncs and renders into the window's backing store and flushes it.
//
// grabWindow() draws the same frame and then hands back a copy of the whole window in memory
// allocated afresh, which the app never makes. Where that copy lands on pages the process has
// not touched before, the kernel hands over and zeroes each one on first write (about a
// thousand for a 1200 × 860 window), which on a virtual machine can cost more than the frame
// itself. A benchmark that counts the frame's render draws it with this instead.
#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

namespace WindowFrame {

inline void draw(QQuickWindow &window)
{
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}

} // namespace WindowFrame
