#include "ScreenRecorder.h"

#include "AlertPresenter.h"
#include "Analytics.h"
#include "CaptureDeviceSource.h"
#include "CaptureSizing.h"
#include "Clock.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "RecorderPanels.h"
#include "RecordingFolder.h"
#include "ScreenCaptureBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QUuid>
#include <QWindow>

#include <utility>

Q_LOGGING_CATEGORY(lcRecording, "vorla.recording")

namespace {

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

bool hasMovie(const QString &path)
{
    const QFileInfo file(path);
    return !path.isEmpty() && file.exists() && file.size() > 0;
}

} // namespace

ScreenRecorder &ScreenRecorder::shared()
{
    static ScreenRecorder *const instance = [] {
        auto *recorder = new ScreenRecorder(RecorderServices::system()); // lives until exit
        // No capture outlives the application, nor the movie of one that had not finished.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, recorder, [recorder] {
            recorder->discardOutput();
            recorder->tearDown();
        });
        return recorder;
    }();
    return *instance;
}

ScreenRecorder::ScreenRecorder(RecorderServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_alerts(new AlertPresenter(this))
{
    if (!m_services.clock)
        m_services.clock = Clock::system();
    if (m_services.showsPanels)
        m_panels = std::make_unique<RecorderPanels>(this, m_services.engine, m_alerts);
}

CaptureDeviceSource *ScreenRecorder::deviceSource()
{
    if (!m_services.devices && m_services.makeDevices)
        m_services.devices = m_services.makeDevices();
    if (m_services.devices && !m_observingDevices) {
        m_observingDevices = true;
        connect(m_services.devices.get(), &CaptureDeviceSource::devicesChanged, this, &ScreenRecorder::refreshDevices);
        connect(m_services.devices.get(), &CaptureDeviceSource::recordingEnded, this, &ScreenRecorder::movieEnded);
    }
    return m_services.devices.get();
}

ScreenRecorder::~ScreenRecorder()
{
    tearDown();
}

// MARK: Surfaces

void ScreenRecorder::open(const QString &surface)
{
    if (m_phase.kind != RecorderPhase::Kind::Idle) {
        if (m_panels)
            m_panels->raiseBar();
        return;
    }
    m_discarding = false;
    setIsChoosingDevice(false);
    setMode(QString());
    m_startedMs.reset();
    m_stoppedMs.reset();
    m_hitLimit = false;
    Analytics::track(AnalyticsEvent::screenRecordingOpened, {{text("surface"), surface}});
    setPhase(RecorderPhase::choosing());
    learnSourceTypes();
    observeDevices();
    if (m_panels)
        m_panels->showBar();
}

void ScreenRecorder::cancel()
{
    m_countdownTask.cancel();
    switch (m_phase.kind) {
    case RecorderPhase::Kind::Saving:
        return;
    case RecorderPhase::Kind::Recording:
        track(AnalyticsEvent::screenRecordingCancelled,
              {{text("stage"), text("recording")}, {text("seconds"), elapsedSeconds()}});
        m_discarding = true;
        stop();
        return;
    case RecorderPhase::Kind::Countdown:
    case RecorderPhase::Kind::Choosing:
        track(AnalyticsEvent::screenRecordingCancelled, {{text("stage"), m_phase.name()}});
        break;
    case RecorderPhase::Kind::Idle:
        break;
    }
    if (m_panels)
        m_panels->closeAreaOverlays();
    tearDown();
}

void ScreenRecorder::stop()
{
    m_limitTask.cancel();
    // The movie ends here, however long the capture then takes to close it.
    if (m_startedMs && !m_stoppedMs)
        m_stoppedMs = m_services.clock->elapsedMs(ClockKind::BootTime);
    setPhase(RecorderPhase::saving());
    if (m_capture) {
        m_capture->stop();
        m_stopTask.cancel();
        m_stopTask = TaskHandle::start([this](CancelToken token) { return runStopFallback(token); });
    } else if (m_deviceSession && m_services.devices) {
        m_services.devices->stopRecording();
    } else {
        tearDown();
    }
}

void ScreenRecorder::stopClicked()
{
    if (m_phase.kind == RecorderPhase::Kind::Recording)
        stop();
    else if (m_phase.kind == RecorderPhase::Kind::Countdown)
        cancel();
}

// MARK: Phase machine

void ScreenRecorder::startCountdown(std::function<void()> start)
{
    m_countdownTask.cancel();
    m_countdownTask = TaskHandle::start(
        [this, start = std::move(start)](CancelToken token) { return runCountdown(token, start); });
}

QCoro::Task<> ScreenRecorder::runCountdown(CancelToken token, std::function<void()> start)
{
    QPointer<ScreenRecorder> self(this);
    Clock *clock = m_services.clock;
    const std::chrono::milliseconds second(1000);
    for (int n = countdownSeconds; n >= 1; --n) {
        setPhase(RecorderPhase::countdown(n));
        QCoro::Task<bool> sleeping = clock->sleep(second, token, ClockKind::BootTime);
        co_await std::move(sleeping);
        if (!self || token.isCancelled())
            co_return;
    }
    start();
}

void ScreenRecorder::markStarted()
{
    const QDateTime now = m_services.clock->now();
    setPhase(RecorderPhase::recording(now));
    m_limitTask = TaskHandle::start([this](CancelToken token) { return runLimitTimer(token); });
    m_startedMs = m_services.clock->elapsedMs(ClockKind::BootTime);
    m_stoppedMs.reset();
    track(AnalyticsEvent::screenRecordingStarted);
}

QCoro::Task<> ScreenRecorder::runLimitTimer(CancelToken token)
{
    QPointer<ScreenRecorder> self(this);
    const std::chrono::milliseconds limit(limitMs);
    QCoro::Task<bool> sleeping = m_services.clock->sleep(limit, token, ClockKind::BootTime);
    co_await std::move(sleeping);
    if (!self || token.isCancelled() || m_phase.kind != RecorderPhase::Kind::Recording)
        co_return;
    m_hitLimit = true;
    stop();
}

QCoro::Task<> ScreenRecorder::runStopFallback(CancelToken token)
{
    QPointer<ScreenRecorder> self(this);
    const std::chrono::milliseconds fallback(fallbackMs);
    QCoro::Task<bool> sleeping = m_services.clock->sleep(fallback, token, ClockKind::BootTime);
    co_await std::move(sleeping);
    if (!self || token.isCancelled() || m_phase.kind != RecorderPhase::Kind::Saving || m_outputPath.isEmpty())
        co_return;
    // Only a movie that is there counts; a capture that wrote nothing failed.
    if (hasMovie(m_outputPath))
        finish(m_outputPath);
    else
        failStart({text(CaptureError::captureDomain), CaptureError::recordingIncomplete,
                   QStringLiteral("The recording didn’t finish writing its movie.")});
}

void ScreenRecorder::finish(QString path)
{
    if (m_phase.kind != RecorderPhase::Kind::Saving)
        return;
    const bool discarding = m_discarding;
    const bool fromDevice = m_recordingDevice;
    const double seconds = elapsedSeconds();
    if (discarding) {
        // The capture deletes the file once it has let go of it.
        if (m_capture)
            dropCapture(path);
        else
            QFile::remove(path);
        tearDown();
        return;
    }
    track(AnalyticsEvent::screenRecordingFinished,
          {{text("seconds"), seconds}, {text("stopped_by"), text(m_hitLimit ? "time_limit" : "user")}});
    tearDown();
    FinishedRecording finished;
    finished.id = QUuid::createUuid();
    finished.url = QUrl::fromLocalFile(path);
    finished.isDevice = fromDevice;
    finished.mode = m_mode;
    finished.seconds = seconds;
    setFinished(finished);
    NotificationCenter::defaultCenter()->post(LibraryNotifications::reopenLibrary);
}

void ScreenRecorder::failStart(const CaptureError &error)
{
    const bool wasRecording = isRecording();
    discardOutput();
    tearDown();
    if (error.code == CaptureError::userDeclined) {
        track(AnalyticsEvent::screenRecordingCancelled, {{text("stage"), text("permission_prompt")}});
        return;
    }
    qCWarning(lcRecording, "Recording failed (%s %d): %s", qUtf8Printable(error.domain), error.code,
              qUtf8Printable(error.message));
    track(AnalyticsEvent::screenRecordingFailed,
          {{text("reason"), text(wasRecording ? "recording_error" : "start_error")},
           {text("error_domain"), error.domain},
           {text("error_code"), error.code}});
    showAlert(QStringLiteral("Couldn’t start recording"), error.message);
}

void ScreenRecorder::tearDown()
{
    m_devicePollTask.cancel();
    setIsChoosingDevice(false);
    m_countdownTask.cancel();
    m_limitTask.cancel();
    m_stopTask.cancel();
    dropCapture();
    closeScreenCast();
    ++m_areaAttempt; // a freeze still under way shows no overlay
    if (m_deviceSession && m_services.devices)
        m_services.devices->closeSession();
    m_deviceSession = false;
    m_outputPath.clear();
    m_recordingDevice = false;
    closePicker();
    if (m_panels)
        m_panels->closeAll();
    setPhase(RecorderPhase::idle());
}

void ScreenRecorder::discardOutput()
{
    const QString unfinished = std::exchange(m_outputPath, QString());
    if (unfinished.isEmpty())
        return;
    // The capture removes it once it has let go of it.
    if (m_capture)
        dropCapture(unfinished);
    else
        QFile::remove(unfinished);
}

void ScreenRecorder::dropCapture(const QString &removeFile)
{
    if (!m_capture)
        return;
    m_capture->disconnect(this);
    m_capture->abandon(removeFile);
    // It may be reporting to us right now.
    m_capture.release()->deleteLater();
}

void ScreenRecorder::track(AnalyticsEvent event, QVariantMap properties)
{
    properties.insert(text("mode"), m_mode.isEmpty() ? text("unknown") : m_mode);
    Analytics::track(event, properties);
}

double ScreenRecorder::elapsedSeconds() const
{
    if (!m_startedMs)
        return 0;
    const qint64 end = m_stoppedMs.value_or(m_services.clock->elapsedMs(ClockKind::BootTime));
    return CaptureSizing::tenthsOfSeconds(end - *m_startedMs);
}

void ScreenRecorder::showAlert(const QString &title, const QString &message)
{
    if (m_panels)
        m_panels->showAlertWindow();
    m_alerts->inform(title, message); // runs on by itself until answered
}

CaptureAccess ScreenRecorder::screenAccess() const
{
    return m_services.access.value_or(CaptureAccess::current());
}

bool ScreenRecorder::ensureScreenPermission()
{
    // X11 reads the display server; Wayland goes through the desktop portal, which asks the user
    // in its own chooser.
    if (screenAccess().preflight())
        return true;
    refuseScreen();
    return false;
}

bool ScreenRecorder::recordsThroughPortal() const
{
    return screenAccess().usesDesktopPortal();
}

void ScreenRecorder::refuseScreen()
{
    track(AnalyticsEvent::screenRecordingFailed, {{text("reason"), text("screen_permission")}});
    showAlert(QStringLiteral("Screen recording needs permission"),
              QStringLiteral("Screen recording isn’t available in a Wayland session on this computer. Log in to an "
                             "X11 session (such as “GNOME on Xorg”) to record your screen."));
}

QString ScreenRecorder::makeOutputPath()
{
    return RecordingFolder::newMovie(QStringLiteral("vorla-recording"));
}

CaptureError ScreenRecorder::noOutputFileError()
{
    return {text(CaptureError::captureDomain), CaptureError::captureProgramFailed,
            QStringLiteral("Vorla couldn’t make a file for the recording in %1. Check that the folder can be written "
                           "to, then try again.")
                .arg(QDir::toNativeSeparators(RecordingFolder::path()))};
}

bool ScreenRecorder::isRecording() const
{
    return m_phase.kind == RecorderPhase::Kind::Recording || m_phase.kind == RecorderPhase::Kind::Saving;
}

// MARK: Observed state

void ScreenRecorder::setPhase(const RecorderPhase &phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void ScreenRecorder::setDevices(const QList<RecordingDevice> &devices)
{
    if (m_devices == devices)
        return;
    m_devices = devices;
    Q_EMIT devicesChanged();
}

void ScreenRecorder::setIsChoosingDevice(bool choosing)
{
    if (m_isChoosingDevice == choosing)
        return;
    m_isChoosingDevice = choosing;
    Q_EMIT isChoosingDeviceChanged();
}

void ScreenRecorder::setFinished(std::optional<FinishedRecording> finished)
{
    m_finished = std::move(finished);
    Q_EMIT finishedChanged();
}

void ScreenRecorder::clearFinished()
{
    setFinished(std::nullopt);
}

QVariant ScreenRecorder::finishedForView() const
{
    return m_finished ? QVariant::fromValue(*m_finished) : QVariant();
}

void ScreenRecorder::setMode(const QString &mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT modeChanged();
}

QVariantList ScreenRecorder::devicesForView() const
{
    QVariantList list;
    for (const RecordingDevice &device : m_devices)
        list.append(device.toVariant());
    return list;
}

bool ScreenRecorder::cameraAccessUndecided() const
{
    return m_services.devices && m_services.devices->access() == CaptureDeviceSource::Access::undetermined;
}
