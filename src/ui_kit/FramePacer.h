#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QQuickWindow;

// Draws a window at most once per refresh of its screen when its scene graph draws in software.
// Hardware render loops wait for the display between frames; the software one draws whenever
// the window asks, 5 ms after the request, so a page that pictures keep arriving on (each one
// asks for a draw) can be drawn two or three times within one refresh, of which the screen shows
// one. An update request that comes sooner than a refresh after the last draw began is held
// and delivered when the refresh is up; the first one after a pause is never held.
//
// Install it after the window's other event filters that watch its update requests (the
// incubation controller's): it sees them first, and they see only the ones that draw.
class FramePacer final : public QObject
{
    Q_OBJECT

public:
    // The window's pacer, made as a child of the window the first time.
    static FramePacer *attach(QQuickWindow *window);

    // The shortest time between the beginnings of two draws, in nanoseconds.
    qint64 refreshIntervalNs() const;
    // Whether a draw the window asked for waits for the next refresh.
    bool holding() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FramePacer(QQuickWindow *window);

    bool paced() const;
    void deliverHeld();

    QQuickWindow *m_window;
    QElapsedTimer m_clock;
    qint64 m_lastDraw = -1; // when the last draw began, on m_clock
    bool m_delivering = false;
    QTimer m_held;
};
