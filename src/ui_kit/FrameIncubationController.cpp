#include "FrameIncubationController.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

#include <algorithm>
#include <utility>

namespace {

constexpr qint64 nsPerMs = 1'000'000;

} // namespace

FrameIncubationController::FrameIncubationController(QObject *parent)
    : QObject(parent)
    , m_work(frameIntervalMs * nsPerMs, frameBudgetMs * nsPerMs)
    , m_lastSliceStart(-frameIntervalMs * nsPerMs)
{
    m_clock.start();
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
    // draw; the draw's end is noted (and the slice run) once it has returned to the event loop.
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
    if (!m_idle.isActive() && !m_drawEndQueued)
        waitForIdle(idleAfterMs);
}

bool FrameIncubationController::eventFilter(QObject *watched, QEvent *event)
{
    // The draw begins here, with the polish of the items before the animation step. A second
    // window's draw before the first one's end is noted is part of the same stretch of work.
    if (event->type() == QEvent::UpdateRequest && m_drawStart < 0)
        m_drawStart = now();
    return QObject::eventFilter(watched, event);
}

void FrameIncubationController::frameBeingDrawn()
{
    m_idle.stop();
    // A draw without a recent update request (a grab, an expose) begins here; so does one
    // whose request was never followed by a draw (nothing to draw then).
    const qint64 at = now();
    if (m_drawStart < 0 || at - m_drawStart >= frameIntervalMs * nsPerMs)
        m_drawStart = at;
    // Objects that come during the draw wait for the next frame, or for idle time.
    m_sliceAfterDraw = m_sliceAfterDraw || incubatingObjectCount() > 0;
    if (m_drawEndQueued)
        return;
    m_drawEndQueued = true;
    QMetaObject::invokeMethod(this, &FrameIncubationController::frameDrawn, Qt::QueuedConnection);
}

void FrameIncubationController::frameDrawn()
{
    m_drawEndQueued = false;
    if (m_drawStart >= 0) {
        const qint64 end = now();
        m_work.add(m_drawStart, end);
        m_lastDraw = end - m_drawStart;
        m_drawStart = -1;
    }
    const bool slice = std::exchange(m_sliceAfterDraw, false);
    if (!slice || incubatingObjectCount() == 0 || !anyWindowShown())
        return;
    incubateInRoomLeft();
    if (incubatingObjectCount() > 0)
        waitForIdle(idleAfterMs);
}

void FrameIncubationController::incubateWhileIdle()
{
    if (incubatingObjectCount() == 0 || !anyWindowShown())
        return;
    incubateInRoomLeft();
    if (incubatingObjectCount() > 0)
        waitForIdle(idlePauseMs);
}

void FrameIncubationController::incubateInRoomLeft()
{
    // Room for a draw as long as the last one after the slice: it shows what the slice made.
    const qint64 start = now();
    qint64 slice = m_work.room(start, m_lastDraw);
    if (slice < minimumSliceMs * nsPerMs && start - m_lastSliceStart >= frameIntervalMs * nsPerMs)
        slice = minimumSliceMs * nsPerMs;
    const int ms = int(slice / nsPerMs);
    if (ms <= 0)
        return;
    m_lastSliceStart = start;
    incubateFor(ms);
    m_work.add(start, now());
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

qint64 FrameIncubationController::now() const
{
    return m_clock.nsecsElapsed();
}
