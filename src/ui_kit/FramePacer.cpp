#include "FramePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>

#include <cmath>

namespace {

constexpr qint64 nsPerMillisecond = 1'000'000;
constexpr qreal fallbackRefreshRate = 60;

} // namespace

FramePacer::FramePacer(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("FramePacer"));
    m_clock.start();
    m_held.setSingleShot(true);
    m_held.setTimerType(Qt::PreciseTimer);
    connect(&m_held, &QTimer::timeout, this, &FramePacer::deliverHeld);
    window->installEventFilter(this);
}

FramePacer *FramePacer::attach(QQuickWindow *window)
{
    if (auto *pacer = window->findChild<FramePacer *>(QString(), Qt::FindDirectChildrenOnly))
        return pacer;
    return new FramePacer(window);
}

qint64 FramePacer::refreshIntervalNs() const
{
    const QScreen *screen = m_window->screen();
    const qreal rate = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : fallbackRefreshRate;
    return qint64(std::llround(1e9 / rate));
}

bool FramePacer::holding() const
{
    return m_held.isActive();
}

bool FramePacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest || m_delivering || !paced())
        return QObject::eventFilter(watched, event);
    const qint64 now = m_clock.nsecsElapsed();
    const qint64 due = m_lastDraw < 0 ? now : m_lastDraw + refreshIntervalNs();
    if (now >= due) {
        // This draw shows whatever a held request was for.
        m_held.stop();
        m_lastDraw = now;
        return false;
    }
    if (!m_held.isActive())
        m_held.start(int((due - now + nsPerMillisecond - 1) / nsPerMillisecond));
    return true;
}

bool FramePacer::paced() const
{
    return m_window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

void FramePacer::deliverHeld()
{
    m_lastDraw = m_clock.nsecsElapsed();
    m_delivering = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
    m_delivering = false;
}
