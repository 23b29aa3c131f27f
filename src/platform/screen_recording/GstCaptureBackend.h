#pragma once

#include "ScreenCaptureBackend.h"

#include <QPointer>
#include <QProcess>
#include <QStringList>

class QTimer;

// Records the screen with a gst-launch-1.0 child: ximagesrc on X11, or pipewiresrc on a desktop
// portal's screen cast (the child inherits the cast's descriptor) → H.264 (x264) → QuickTime.
// Stopping sends the child SIGINT, which makes it end the stream and close the movie; a child
// that has not ended 10 s later is killed. The child dies with the application.
class GstCaptureBackend final : public ScreenCaptureBackend
{
    Q_OBJECT

public:
    explicit GstCaptureBackend(QObject *parent = nullptr);
    ~GstCaptureBackend() override;

    static QString program() { return QStringLiteral("gst-launch-1.0"); }
    // The child's argument list for `target`, writing to `outputPath`.
    static QStringList arguments(const CaptureTarget &target, const QString &outputPath);
    // What the user reads of the child's error output: its last error line, cut to a sentence's
    // length; empty when it wrote none.
    static QString reasonFrom(const QByteArray &errorOutput);

    void start(const CaptureTarget &target, const QString &outputPath) override;
    void stop() override;
    void abandon(const QString &removeFile = {}) override;

private:
    void readOutput();
    void childFinished(int exitCode, QProcess::ExitStatus status);
    void childFailedToStart();

    QProcess *m_process = nullptr;
    QTimer *m_killTimer = nullptr;
    QByteArray m_stdout;
    QByteArray m_stderr;
    bool m_started = false;
    bool m_ended = false;
};
