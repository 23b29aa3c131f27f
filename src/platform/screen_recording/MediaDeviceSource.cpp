#include "MediaDeviceSource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QUrl>

#include <unistd.h>
#include <utility>

namespace {

bool mayUse(const QString &node)
{
    // Qt names a V4L2 input after its device node.
    if (!node.startsWith(QLatin1String("/dev/")))
        return true;
    return ::access(node.toLocal8Bit().constData(), R_OK | W_OK) == 0;
}

std::optional<QCameraDevice> findDevice(const QString &id)
{
    for (const QCameraDevice &device : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(device.id()) == id)
            return device;
    }
    return std::nullopt;
}

} // namespace

MediaDeviceSource::MediaDeviceSource(QObject *parent)
    : CaptureDeviceSource(parent)
{
    connect(&m_mediaDevices, &QMediaDevices::videoInputsChanged, this, &CaptureDeviceSource::devicesChanged);
}

MediaDeviceSource::~MediaDeviceSource()
{
    closeSession();
}

QList<CaptureDevice> MediaDeviceSource::devices() const
{
    QList<CaptureDevice> devices;
    for (const QCameraDevice &device : QMediaDevices::videoInputs())
        devices.append(CaptureDevice{QString::fromUtf8(device.id()), device.description(), QString()});
    return devices;
}

CaptureDeviceSource::Access MediaDeviceSource::access() const
{
    for (const CaptureDevice &device : devices()) {
        if (!mayUse(device.id))
            return Access::denied;
    }
    return Access::granted;
}

bool MediaDeviceSource::requestAccess(const QString &deviceId)
{
    return mayUse(deviceId);
}

std::optional<QString> MediaDeviceSource::openSession(const QString &deviceId)
{
    closeSession();
    const std::optional<QCameraDevice> device = findDevice(deviceId);
    if (!device)
        return QStringLiteral("The device isn’t connected any more.");
    m_camera = std::make_unique<QCamera>(*device);
    m_session = std::make_unique<QMediaCaptureSession>();
    m_recorder = std::make_unique<QMediaRecorder>();
    m_session->setCamera(m_camera.get());
    m_session->setRecorder(m_recorder.get());
    QMediaFormat format(QMediaFormat::QuickTime);
    format.setVideoCodec(QMediaFormat::VideoCodec::H264);
    if (!format.isSupported(QMediaFormat::Encode)) {
        closeSession();
        return QStringLiteral("This computer can’t write H.264 QuickTime movies.");
    }
    m_recorder->setMediaFormat(format);
    connect(m_recorder.get(), &QMediaRecorder::recorderStateChanged, this, [this](QMediaRecorder::RecorderState state) {
        if (state == QMediaRecorder::StoppedState && !m_outputPath.isEmpty()) {
            const QString path = std::exchange(m_outputPath, QString());
            const QString error = m_recorder->error() == QMediaRecorder::NoError ? QString() : m_recorder->errorString();
            Q_EMIT recordingEnded(path, error);
        }
    });
    m_camera->start();
    if (m_camera->error() != QCamera::NoError) {
        const QString reason = m_camera->errorString();
        closeSession();
        return reason;
    }
    return std::nullopt;
}

QSize MediaDeviceSource::videoSize() const
{
    return m_camera ? m_camera->cameraFormat().resolution() : QSize();
}

void MediaDeviceSource::attachPreview(QObject *videoOutput)
{
    if (m_session)
        m_session->setVideoOutput(videoOutput);
}

void MediaDeviceSource::startRecording(const QString &outputPath)
{
    if (!m_recorder)
        return;
    m_outputPath = outputPath;
    m_recorder->setOutputLocation(QUrl::fromLocalFile(outputPath));
    m_recorder->record();
}

void MediaDeviceSource::stopRecording()
{
    if (m_recorder)
        m_recorder->stop();
}

void MediaDeviceSource::closeSession()
{
    if (m_recorder) {
        m_recorder->disconnect(this);
        m_recorder->stop();
    }
    if (m_camera)
        m_camera->stop();
    m_outputPath.clear();
    m_recorder.reset();
    m_session.reset();
    m_camera.reset();
}
