#pragma once

#include "CaptureExit.h"
#include "CaptureTarget.h"

#include <QObject>

// One capture of the screen into a QuickTime movie (H.264). The recorder makes one per capture
// and drops it at its tear-down. Tests put a double in its place.
//
// A start ends in started() once frames flow, or in ended() when the capture never got going;
// after started(), ended() reports the end of the movie file (after stop(), or by itself when
// the recorded window went away). ended() comes once.
class ScreenCaptureBackend : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ScreenCaptureBackend() override;

    virtual void start(const CaptureTarget &target, const QString &outputPath) = 0;
    // Asks the capture to close its file; ended() follows.
    virtual void stop() = 0;
    // Ends the capture at once without a signal; when `removeFile` is given, that file is
    // deleted once the capture has let go of it. The object may be deleted right after.
    virtual void abandon(const QString &removeFile = {}) = 0;

Q_SIGNALS:
    void started();
    void ended(const CaptureExit &exit);
};
