// The Wayland side of the recorder: the desktop portal's screen cast. The portal's own chooser
// picks the monitor or window; its stream feeds the same capture as the display server's
// picture, and the cast's session closes when the recorder goes back to idle.
#include "ScreenRecorder.h"

#include "Analytics.h"
#include "RecorderPanels.h"
#include "ScreenCastFraming.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

Q_DECLARE_LOGGING_CATEGORY(lcRecording)

namespace {

// The screen whose top-left corner lies at `position` on the desktop; else `fallback`.
QScreen *screenAt(std::optional<QPoint> position, QScreen *fallback)
{
    if (position) {
        const QList<QScreen *> screens = QGuiApplication::screens();
        for (QScreen *screen : screens) {
            if (screen->geometry().topLeft() == *position)
                return screen;
        }
    }
    return fallback;
}

CaptureError startError(const QString &message)
{
    return {QString::fromLatin1(CaptureError::captureDomain), CaptureError::captureProgramFailed, message};
}

} // namespace

std::unique_ptr<PortalScreenCast> ScreenRecorder::makeScreenCast() const
{
    return m_services.makeScreenCast ? m_services.makeScreenCast() : std::make_unique<PortalScreenCast>();
}

bool ScreenRecorder::offersWindow() const
{
    return !recordsThroughPortal() || (m_portalSourceTypes & PortalScreenCast::window);
}

// Asked each time the bar opens; the window choice shows once the portal has answered.
void ScreenRecorder::learnSourceTypes()
{
    if (!recordsThroughPortal())
        return;
    const std::unique_ptr<PortalScreenCast> cast = makeScreenCast();
    awaitSourceTypes(QPointer<ScreenRecorder>(this), cast->portal()); // runs on by itself
}

QCoro::Task<> ScreenRecorder::awaitSourceTypes(QPointer<ScreenRecorder> self, DesktopPortal portal)
{
    QCoro::Task<std::optional<uint>> asking = PortalScreenCast::availableSourceTypes(portal);
    const std::optional<uint> types = co_await std::move(asking);
    // A portal that does not tell is offered both, and its chooser shows what it has.
    if (self)
        self->setPortalSourceTypes(types.value_or(PortalScreenCast::monitor | PortalScreenCast::window));
}

void ScreenRecorder::setPortalSourceTypes(uint types)
{
    if (m_portalSourceTypes == types)
        return;
    m_portalSourceTypes = types;
    Q_EMIT offersWindowChanged();
}

void ScreenRecorder::askForScreenCast(CaptureTarget::Kind kind, std::optional<QRectF> area, QScreen *screen)
{
    // One chooser at a time, and only while the bar offers the choice.
    if (m_phase.kind != RecorderPhase::Kind::Choosing || m_screenCast)
        return;
    m_screenCast = makeScreenCast();
    connect(m_screenCast.get(), &PortalScreenCast::closed, this, &ScreenRecorder::screenCastClosed);
    awaitScreenCast(++m_screenCastAttempt, kind, area, screen); // runs on by itself
}

QCoro::Task<> ScreenRecorder::awaitScreenCast(quint64 attempt, CaptureTarget::Kind kind, std::optional<QRectF> area,
                                              QPointer<QScreen> screen)
{
    const QPointer<ScreenRecorder> self(this);
    PortalScreenCast::Options options;
    options.sourceTypes = kind == CaptureTarget::Kind::window ? PortalScreenCast::window : PortalScreenCast::monitor;
    options.cursor = PortalScreenCast::CursorMode::embedded;
    QCoro::Task<PortalScreenCast::Started> starting = m_screenCast->start(options);
    const PortalScreenCast::Started started = co_await std::move(starting);
    // Cancelled meanwhile: the recorder has closed the session already.
    if (!self || m_screenCastAttempt != attempt || !m_screenCast)
        co_return;
    screenCastStarted(started, kind, area, screen);
}

void ScreenRecorder::screenCastStarted(const PortalScreenCast::Started &started, CaptureTarget::Kind kind,
                                       std::optional<QRectF> area, QScreen *screen)
{
    switch (started.status) {
    case PortalStatus::success:
        break;
    case PortalStatus::cancelled:
        screenCastDeclined(true);
        return;
    case PortalStatus::failed:
        if (started.wasRefused())
            screenCastDeclined(false);
        else if (started.failedStep == QLatin1String("OpenPipeWireRemote"))
            failStart(startError(QStringLiteral("Your desktop didn’t open the video of what you shared. Try recording "
                                                "again.")));
        else
            failStart(startError(QStringLiteral("Your desktop couldn’t start recording the screen, so nothing was "
                                                "recorded. Try again; if it keeps failing, screen recording may not "
                                                "work with this desktop.")));
        return;
    case PortalStatus::unavailable:
        closeScreenCast();
        refuseScreen();
        return;
    case PortalStatus::timedOut:
        failStart(startError(QStringLiteral("Your desktop’s sharing dialog didn’t answer in time. Try recording "
                                            "again.")));
        return;
    }
    // Something else started meanwhile (a device recording).
    if (m_phase.kind != RecorderPhase::Kind::Choosing) {
        closeScreenCast();
        return;
    }
    m_screenCastRemote = started.remote;
    const std::optional<CaptureTarget> target = screenCastTarget(started.streams.first(), kind, area, screen);
    if (!target) {
        failStart(startError(QStringLiteral("The area you chose isn’t on the screen you shared. Try again, and share "
                                            "the screen you chose the area on.")));
        return;
    }
    if (m_panels)
        m_panels->raiseBar();
    const CaptureTarget chosen = *target;
    startCountdown([this, chosen] { startCapture(chosen); });
}

std::optional<CaptureTarget> ScreenRecorder::screenCastTarget(const PortalStream &stream, CaptureTarget::Kind kind,
                                                              std::optional<QRectF> area, QScreen *screen) const
{
    ScreenCastSource source;
    source.fd = m_screenCastRemote.fileDescriptor();
    source.nodeId = stream.nodeId;
    const std::optional<QPoint> position = stream.position();
    QScreen *shown = screenAt(position, screen ? screen : QGuiApplication::primaryScreen());
    const qreal scale = shown ? shown->devicePixelRatio() : 1.0;
    if (!area)
        return ScreenCastFraming::whole(kind, source, stream.size().value_or(QSize()), scale);
    // A portal that does not tell where the monitor lies shows the screen the area was chosen on.
    const QRect chosenOn = screen ? screen->geometry() : QRect();
    const QRect monitor(position.value_or(chosenOn.topLeft()), stream.size().value_or(chosenOn.size()));
    return ScreenCastFraming::area(source, *area, monitor, scale);
}

void ScreenRecorder::screenCastDeclined(bool cancelled)
{
    tearDown();
    if (cancelled)
        track(AnalyticsEvent::screenRecordingCancelled,
              {{QStringLiteral("stage"), QStringLiteral("permission_prompt")}});
    else
        track(AnalyticsEvent::screenRecordingFailed, {{QStringLiteral("reason"), QStringLiteral("screen_permission")}});
    showAlert(QStringLiteral("Screen recording needs permission"),
              QStringLiteral("Your desktop didn’t share a screen or window with Vorla, so nothing was recorded. To "
                             "record, start again and choose what to share when your desktop asks."));
}

void ScreenRecorder::screenCastClosed()
{
    // Before the chooser has answered, its answer tells how the start ended.
    if (!m_screenCastRemote.isValid())
        return;
    qCInfo(lcRecording, "The desktop stopped sharing the screen.");
    if (m_phase.kind == RecorderPhase::Kind::Recording)
        stop(); // the movie so far is kept, as when a recorded window closes
    else if (m_phase.kind == RecorderPhase::Kind::Countdown)
        cancel();
}

void ScreenRecorder::closeScreenCast()
{
    ++m_screenCastAttempt;
    m_screenCastRemote = QDBusUnixFileDescriptor();
    if (!m_screenCast)
        return;
    m_screenCast->disconnect(this);
    m_screenCast->close();
    // It may be reporting to us right now.
    m_screenCast.release()->deleteLater();
}
