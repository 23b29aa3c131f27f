#pragma once

#include "CaptureDevice.h"

#include <QList>
#include <QObject>
#include <QSize>

#include <optional>

// The video capture inputs a phone or tablet can be recorded through, and one recording of
// one of them at a time. Tests put a double in its place.
class CaptureDeviceSource : public QObject
{
    Q_OBJECT

public:
    enum class Access { granted, denied, undetermined };

    using QObject::QObject;
    ~CaptureDeviceSource() override;

    // The connected inputs, in the system's order. devicesChanged() follows a plug or unplug.
    virtual QList<CaptureDevice> devices() const = 0;
    // Whether the application may read video inputs; `undetermined` while the system has not
    // asked the user yet.
    virtual Access access() const = 0;
    // Asks for access to `deviceId` when the system still may; true when granted.
    virtual bool requestAccess(const QString &deviceId) = 0;

    // Opens `deviceId` for recording and starts its picture; a reason on failure.
    virtual std::optional<QString> openSession(const QString &deviceId) = 0;
    // The open input's picture size in pixels; empty when unknown.
    virtual QSize videoSize() const = 0;
    // Shows the open input's picture in `videoOutput` (a QML VideoOutput).
    virtual void attachPreview(QObject *videoOutput) = 0;
    // Starts writing the open input to a QuickTime movie at `outputPath`.
    virtual void startRecording(const QString &outputPath) = 0;
    // Ends the movie; recordingEnded() follows.
    virtual void stopRecording() = 0;
    // Stops the input and lets go of it; no signal.
    virtual void closeSession() = 0;

Q_SIGNALS:
    void devicesChanged();
    // The movie at `outputPath` ended; `error` is empty when it ended normally.
    void recordingEnded(const QString &outputPath, const QString &error);
};
