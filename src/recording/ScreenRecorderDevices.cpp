// The device side of the recorder: phones and tablets behind a video capture adapter, listed
// and recorded through a CaptureDeviceSource, with a live preview during the capture.
#include "ScreenRecorder.h"

#include "Analytics.h"
#include "CaptureDeviceSource.h"
#include "CaptureSizing.h"
#include "Clock.h"
#include "RecorderPanels.h"

#include <QFileInfo>

#include <algorithm>

void ScreenRecorder::observeDevices()
{
    refreshDevices();
    if (!deviceSource())
        return;
    TaskHandle::start([this](CancelToken token) { return refreshLater(token); }); // not kept
}

QCoro::Task<> ScreenRecorder::refreshLater(CancelToken token)
{
    QPointer<ScreenRecorder> self(this);
    const std::chrono::milliseconds delay(devicePollMs);
    QCoro::Task<bool> sleeping = m_services.clock->sleep(delay, token, ClockKind::BootTime);
    co_await std::move(sleeping);
    if (self)
        refreshDevices();
}

void ScreenRecorder::refreshDevices()
{
    QList<RecordingDevice> devices;
    if (CaptureDeviceSource *source = deviceSource()) {
        for (const CaptureDevice &device : source->devices())
            devices.append(RecordingDevice::from(device.id, device.name, device.model));
    }
    setDevices(devices);
}

void ScreenRecorder::beginDeviceChoice()
{
    setMode(QStringLiteral("device"));
    refreshDevices();
    const bool undecided = cameraAccessUndecided();
    if (m_devices.size() == 1 && !undecided) {
        chooseDevice(m_devices.first().id);
        return;
    }
    setIsChoosingDevice(true);
    track(AnalyticsEvent::screenRecordingDeviceStep,
          {{QStringLiteral("device_count"), int(m_devices.size())}, {QStringLiteral("needs_camera_prompt"), undecided}});
    m_devicePollTask.cancel();
    m_devicePollTask = TaskHandle::start([this](CancelToken token) { return pollDevices(token); });
}

QCoro::Task<> ScreenRecorder::pollDevices(CancelToken token)
{
    QPointer<ScreenRecorder> self(this);
    Clock *clock = m_services.clock;
    const std::chrono::milliseconds delay(devicePollMs);
    while (!token.isCancelled()) {
        QCoro::Task<bool> sleeping = clock->sleep(delay, token, ClockKind::BootTime);
        co_await std::move(sleeping);
        if (!self || !m_isChoosingDevice || token.isCancelled())
            co_return;
        refreshDevices();
    }
}

void ScreenRecorder::endDeviceChoice()
{
    m_devicePollTask.cancel();
    setIsChoosingDevice(false);
    setMode(QString());
}

void ScreenRecorder::chooseDevice(const QString &deviceId)
{
    setMode(QStringLiteral("device"));
    m_devicePollTask.cancel();
    setIsChoosingDevice(false);
    recordDevice(deviceId);
}

void ScreenRecorder::recordDevice(const QString &deviceId)
{
    const bool granted = deviceSource() && deviceSource()->requestAccess(deviceId);
    if (!granted) {
        track(AnalyticsEvent::screenRecordingFailed, {{QStringLiteral("reason"), QStringLiteral("camera_permission")}});
        showAlert(QStringLiteral("Vorla needs camera access to record your device"),
                  QStringLiteral("Linux treats a video capture adapter as a camera. Connect your iPhone or iPad "
                                 "through a video capture adapter, make sure your account may use it (the “video” "
                                 "group), then try again."));
        return;
    }
    startDeviceCapture(deviceId);
}

void ScreenRecorder::startDeviceCapture(const QString &deviceId)
{
    const auto device = std::find_if(m_devices.cbegin(), m_devices.cend(),
                                      [&deviceId](const RecordingDevice &d) { return d.id == deviceId; });
    bool connected = false;
    for (const CaptureDevice &d : m_services.devices->devices())
        connected = connected || d.id == deviceId;
    if (device == m_devices.cend() || !connected) {
        refreshDevices(); // it was unplugged
        return;
    }
    const QString name = device->name;
    if (const std::optional<QString> failure = m_services.devices->openSession(deviceId)) {
        failStart({QString::fromLatin1(CaptureError::deviceDomain), CaptureError::deviceFailed, *failure});
        return;
    }
    m_deviceSession = true;
    m_recordingDevice = true;
    if (m_panels) {
        if (QObject *output = m_panels->showDevicePreview(name, CaptureSizing::previewSize(m_services.devices->videoSize())))
            m_services.devices->attachPreview(output);
    }
    startCountdown([this] { startMovieRecording(); });
}

void ScreenRecorder::startMovieRecording()
{
    m_outputPath = makeOutputPath();
    if (m_outputPath.isEmpty()) {
        failStart(noOutputFileError());
        return;
    }
    m_services.devices->startRecording(m_outputPath);
    markStarted();
}

void ScreenRecorder::movieEnded(const QString &path, const QString &error)
{
    if (!m_recordingDevice)
        return;
    setPhase(RecorderPhase::saving());
    if (QFileInfo::exists(path))
        finish(path);
    else if (!error.isEmpty())
        failStart({QString::fromLatin1(CaptureError::deviceDomain), CaptureError::deviceFailed, error});
}
