#pragma once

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
// watches, several windows at once, in the part of each frame the window's draw leaves: after a
// frame has drawn, it incubates until `frameBudgetMs` after the frame began, less the time of
// that draw again (at least `minimumSliceMs`): what a slice makes is drawn for the first time by
// the window's next draw, which the window asks for at once and which, on a render loop that
// draws on the GUI thread, falls in the same frame; it is taken to last as long as the draw
// before. While objects wait and no watched window draws, it incubates in the idle time instead,
// a frame's budget at a time with a short pause for events in between. With no window of the
// application shown it makes nothing.
//
// Qt's own controller belongs to one window and, on the GUI-thread render loop, incubates for a
// fixed 2/3 of a frame every third of a frame whatever the window draws, so a draw of a few
// milliseconds plus its slice runs past the frame.
class FrameIncubationController final : public QObject, public QQmlIncubationController
{
    Q_OBJECT

public:
    // Incubation of a frame ends this long after the frame began.
    static constexpr int frameBudgetMs = 12;
    // Frames that begin closer together than this share one frame's budget: a window drawn
    // again within the same display frame (a grab, a second window) gets no second slice.
    static constexpr int frameIntervalMs = 16;
    // What a frame gets however long its draw took.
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
    void frameBegan();
    void frameBeingDrawn();
    void incubateAfterFrame();
    void incubateWhileIdle();
    void waitForIdle(int ms);
    bool sameDisplayFrame() const;
    bool anyWindowShown() const;

    QList<QPointer<QQuickWindow>> m_windows;
    QElapsedTimer m_frameStart; // of the display frame the last draw belonged to
    QElapsedTimer m_drawStart; // of the last draw (its update request, or its animation step)
    bool m_drawRequested = false; // an update request began the draw to come
    bool m_sliceQueued = false;
    QTimer m_idle;
};
