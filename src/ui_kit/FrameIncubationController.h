#pragma once

#include "FrameWorkWindow.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlIncubationController>
#include <QTimer>

class QQmlEngine;
class QQuickWindow;

// Makes what QML creates asynchronously (Loaders with `asynchronous: true`, incubateObject(),
// the delegates views keep beyond their visible area) between the frames of the windows it
// watches, several windows at once, in the time their draws leave: no stretch of
// `frameIntervalMs`, wherever it begins, holds more than `frameBudgetMs` of draws and
// incubation together, counting a draw after each slice as long as the last one (what a slice
// makes is drawn by the window's next draw, which the window asks for at once). A draw in the
// middle of a frame (a picture arrives) counts with the frame's own draw and slice, so it
// leaves less to the slice after it instead of starting a frame of its own. While objects wait
// and no watched window draws, it incubates in the idle time instead, within the same limit,
// with a short pause for events between slices. With no window of the application shown it
// makes nothing.
//
// Qt's own controller belongs to one window and, on the GUI-thread render loop, incubates for a
// fixed 2/3 of a frame every third of a frame whatever the window draws, so a draw of a few
// milliseconds plus its slice runs past the frame.
class FrameIncubationController final : public QObject, public QQmlIncubationController
{
    Q_OBJECT

public:
    // The most draws and incubation together in any stretch of a frame's length.
    static constexpr int frameBudgetMs = 12;
    // A frame's length: the stretches the budget holds for.
    static constexpr int frameIntervalMs = 16;
    // What incubation gets once a frame's length however long the draws take, so that what
    // waits is made in the end.
    static constexpr int minimumSliceMs = 1;
    // With objects waiting and no frame begun for this long, nothing is drawing.
    static constexpr int idleAfterMs = 20;
    // The pause between two idle slices, for the events that came meanwhile.
    static constexpr int idlePauseMs = 4;

    explicit FrameIncubationController(QObject *parent = nullptr);
    ~FrameIncubationController() override;

    // Incubates after `window`'s frames from now on, for as long as the window lives.
    void watch(QQuickWindow *window);

    // The controller `engine` incubates with, made and set on the engine (as a child of it) when
    // the engine has none of this kind yet; `window` is watched.
    static FrameIncubationController *attach(QQmlEngine &engine, QQuickWindow *window);

protected:
    void incubatingObjectCountChanged(int count) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void frameBeingDrawn();
    void frameDrawn();
    void incubateWhileIdle();
    void incubateInRoomLeft();
    void waitForIdle(int ms);
    bool anyWindowShown() const;
    qint64 now() const;

    QList<QPointer<QQuickWindow>> m_windows;
    QElapsedTimer m_clock; // the time all the spans below are on, in nanoseconds
    FrameWorkWindow m_work;
    qint64 m_drawStart = -1; // of the draw under way (its update request, or its animation step)
    qint64 m_lastDraw = 0; // how long the last draw took
    qint64 m_lastSliceStart; // when incubation last ran
    bool m_drawEndQueued = false;
    bool m_sliceAfterDraw = false; // objects waited while the draw under way began
    QTimer m_idle;
};
