#include "FrameIncubationController.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

#include <algorithm>

FrameIncubationController::FrameIncubationController(QObject *parent)
    : QObject(parent)
{
    m_idle.setSingleShot(true);
    m_idle.setTimerType(Qt::PreciseTimer);
    connect(&m_idle, &QTimer::timeout, this, &FrameIncubationController::incubateWhileIdle);
}

FrameIncubationController::~FrameIncubationController() = default;

void FrameIncubationController::watch(QQuickWindow *window)
{
    if (!window || m_windows.contains(window))
        return;
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    window->installEventFilter(this);
    // Emitted on this thread by either render loop, after the frame's polish and before its
    // draw; the slice is queued, so it runs once the draw has returned to the event loop.
    connect(window, &QQuickWindow::afterAnimating, this, &FrameIncubationController::frameBeingDrawn);
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible && incubatingObjectCount() > 0 && !m_idle.isActive())
            waitForIdle(idleAfterMs);
    });
}

FrameIncubationController *FrameIncubationController::attach(QQmlEngine &engine, QQuickWindow *window)
{
    auto *controller = dynamic_cast<FrameIncubationController *>(engine.incubationController());
    if (!controller) {
        controller = new FrameIncubationController(&engine);
        engine.setIncubationController(controller);
    }
    controller->watch(window);
    return controller;
}

void FrameIncubationController::incubatingObjectCountChanged(int count)
{
    if (count == 0) {
        m_idle.stop();
        return;
    }
    // A frame is likely to follow whatever started the incubation; if none does, idle time.
    if (!m_idle.isActive() && !m_sliceQueued)
        waitForIdle(idleAfterMs);
}

bool FrameIncubationController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::UpdateRequest) {
        // The draw begins here, with the polish of the items before the animation step.
        m_drawStart.start();
        m_drawRequested = true;
        frameBegan();
    }
    return QObject::eventFilter(watched, event);
}

void FrameIncubationController::frameBegan()
{
    // A frame drawn earlier whose slice has not run yet keeps its start.
    if (m_sliceQueued || sameDisplayFrame())
        return;
    m_frameStart.start();
}

bool FrameIncubationController::sameDisplayFrame() const
{
    return m_frameStart.isValid() && m_frameStart.elapsed() < frameIntervalMs;
}

void FrameIncubationController::frameBeingDrawn()
{
    m_idle.stop();
    // A request whose draw never came (nothing to draw) is not this draw's beginning.
    if (!m_drawRequested || m_drawStart.elapsed() >= frameIntervalMs)
        m_drawStart.start();
    m_drawRequested = false;
    if (m_sliceQueued)
        return;
    // A draw without a recent update request (a grab, an expose) begins its frame here.
    if (!sameDisplayFrame())
        m_frameStart.start();
    if (incubatingObjectCount() == 0)
        return;
    m_sliceQueued = true;
    QMetaObject::invokeMethod(this, &FrameIncubationController::incubateAfterFrame, Qt::QueuedConnection);
}

void FrameIncubationController::incubateAfterFrame()
{
    m_sliceQueued = false;
    if (incubatingObjectCount() == 0 || !anyWindowShown())
        return;
    // The draw that has just returned, and a draw as long that shows what the slice makes.
    const qint64 draw = m_drawStart.isValid() ? m_drawStart.elapsed() : 0;
    const qint64 left = frameBudgetMs - m_frameStart.elapsed() - draw;
    incubateFor(int(std::max<qint64>(minimumSliceMs, left)));
    if (incubatingObjectCount() > 0)
        waitForIdle(idleAfterMs);
}

void FrameIncubationController::incubateWhileIdle()
{
    if (incubatingObjectCount() == 0 || !anyWindowShown())
        return;
    incubateFor(frameBudgetMs);
    if (incubatingObjectCount() > 0)
        waitForIdle(idlePauseMs);
}

void FrameIncubationController::waitForIdle(int ms)
{
    if (anyWindowShown())
        m_idle.start(ms);
}

bool FrameIncubationController::anyWindowShown() const
{
    // Any window of the application: one it does not watch (a popover) may be all that is shown.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWindow *window) { return window->isVisible(); });
}
