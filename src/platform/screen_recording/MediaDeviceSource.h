#pragma once

#include "CaptureDeviceSource.h"

#include <QMediaDevices>

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QMediaRecorder;

// Video capture inputs through Qt Multimedia (V4L2 devices). Access to a device is the right
// to read and write its device node; there is nothing to ask for.
class MediaDeviceSource final : public CaptureDeviceSource
{
    Q_OBJECT

public:
    explicit MediaDeviceSource(QObject *parent = nullptr);
    ~MediaDeviceSource() override;

    QList<CaptureDevice> devices() const override;
    Access access() const override;
    bool requestAccess(const QString &deviceId) override;
    std::optional<QString> openSession(const QString &deviceId) override;
    QSize videoSize() const override;
    void attachPreview(QObject *videoOutput) override;
    void startRecording(const QString &outputPath) override;
    void stopRecording() override;
    void closeSession() override;

private:
    QMediaDevices m_mediaDevices;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QMediaRecorder> m_recorder;
    QString m_outputPath;
};
