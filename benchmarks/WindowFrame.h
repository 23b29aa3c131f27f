#pragma once

// Draws a frame of a shown window now, as the window's own update does on screen: the software
// render loop polishes, syncs and renders into the window's backing store and flushes it.
//
// grabWindow() draws the same frame and then hands back a copy of the whole window in memory
// allocated afresh, which the app never makes. Where that copy lands on pages the process has
// not touched before, the kernel hands over and zeroes each one on first write (about a
// thousand for a 1200 × 860 window), which on a virtual machine can cost more than the frame
// itself. A benchmark that counts the frame's render draws it with this instead.
#include "FrameTrace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <vector>

namespace WindowFrame {

inline void draw(QQuickWindow &window)
{
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}

// The frames of `flickable` moved from the top to its end by `step` each frame, each the move,
// the events after it and the window's render drawn with draw(), traced as `name`.
// `afterFrame` runs after each frame, outside its time. `cpuMs`, when given, gets each frame's
// part spent by the GUI thread on the CPU.
inline std::vector<double> steppedScroll(QQuickWindow &window, QQuickItem *flickable, double step, const char *name,
                                         const std::function<void()> &afterFrame = {},
                                         std::vector<double> *cpuMs = nullptr)
{
    const double end = flickable->property("contentHeight").toDouble() - flickable->height();
    std::vector<double> frames;
    FrameTrace trace(name);
    for (double y = 0; y <= end; y += step) {
        trace.begin();
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuStart = FrameTrace::threadCpuNs();
        flickable->setProperty("contentY", y);
        trace.mark("the move");
        QCoreApplication::processEvents();
        trace.mark("the events before the render");
        draw(window);
        trace.mark("the render");
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (cpuMs)
            cpuMs->push_back(double(FrameTrace::threadCpuNs() - cpuStart) / 1e6);
        trace.end(frames.back());
        if (afterFrame)
            afterFrame();
    }
    return frames;
}

} // namespace WindowFrame
