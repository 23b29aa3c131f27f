#include "GstCaptureBackend.h"

#include "PortalScreenCast.h"

#include <QFile>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>

namespace {

constexpr int killAfterMs = 10'000;
constexpr int maxReasonLength = 160;
// The movie keeps room for its index and rewrites it every second, so a child that is killed
// still leaves a playable file.
constexpr auto reservedDuration = "reserved-max-duration=150000000000";
constexpr auto moovUpdatePeriod = "reserved-moov-update-period=1000000000";

QStringList sourceArguments(const CaptureTarget &target)
{
    QStringList source{QStringLiteral("ximagesrc"), QStringLiteral("use-damage=false")};
    if (target.kind == CaptureTarget::Kind::window) {
        source << QStringLiteral("xid=%1").arg(target.window);
        return source;
    }
    const QRect &r = target.sourceRect;
    source << QStringLiteral("startx=%1").arg(r.left()) << QStringLiteral("starty=%1").arg(r.top())
           << QStringLiteral("endx=%1").arg(r.right()) << QStringLiteral("endy=%1").arg(r.bottom());
    return source;
}

// The screen cast's stream at a steady rate, repeating the last frame while the desktop sends
// none (it sends frames only when the picture changes), and cut to its crop.
QStringList screenCastArguments(const ScreenCastSource &cast)
{
    const QString bang = QStringLiteral("!");
    QStringList source = PortalScreenCast::pipelineSource(cast.fd, cast.nodeId).split(QLatin1Char(' '));
    source << QStringLiteral("do-timestamp=true") << QStringLiteral("keepalive-time=1000") << bang
           << QStringLiteral("videorate") << bang << QStringLiteral("video/x-raw,framerate=60/1") << bang
           << QStringLiteral("videoconvert") << bang << QStringLiteral("videoscale");
    if (cast.crop.isEmpty() || cast.frameSize.isEmpty())
        return source;
    const QRect crop = cast.crop.intersected(QRect(QPoint(0, 0), cast.frameSize));
    source << bang
           << QStringLiteral("video/x-raw,width=%1,height=%2").arg(cast.frameSize.width()).arg(cast.frameSize.height())
           << bang << QStringLiteral("videocrop") << QStringLiteral("left=%1").arg(crop.left())
           << QStringLiteral("top=%1").arg(crop.top())
           << QStringLiteral("right=%1").arg(cast.frameSize.width() - crop.left() - crop.width())
           << QStringLiteral("bottom=%1").arg(cast.frameSize.height() - crop.top() - crop.height()) << bang
           << QStringLiteral("videoconvert") << bang << QStringLiteral("videoscale");
    return source;
}

// The movie's picture: I420 at the target's size, or at the source's own when it is unknown
// (a screen cast of a window whose size the desktop does not tell).
QString scaledCaps(const QSize &outputSize)
{
    if (outputSize.isEmpty())
        return QStringLiteral("video/x-raw,format=I420");
    return QStringLiteral("video/x-raw,format=I420,width=%1,height=%2").arg(outputSize.width()).arg(outputSize.height());
}

// Lets the child keep the screen cast's descriptor across exec; the parent's stays as it was
// (the flag belongs to each process's own descriptor table). Runs in the child after fork.
void keepOpenInChild(int fd)
{
    if (fd < 0)
        return;
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags != -1)
        ::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
}

} // namespace

GstCaptureBackend::GstCaptureBackend(QObject *parent)
    : ScreenCaptureBackend(parent)
{
}

GstCaptureBackend::~GstCaptureBackend()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

QStringList GstCaptureBackend::arguments(const CaptureTarget &target, const QString &outputPath)
{
    const QString bang = QStringLiteral("!");
    QStringList args{QStringLiteral("-e")};
    if (target.screenCast) {
        args << screenCastArguments(*target.screenCast);
    } else {
        args << sourceArguments(target) << bang << QStringLiteral("video/x-raw,framerate=60/1") << bang
             << QStringLiteral("videoconvert") << bang << QStringLiteral("videoscale");
    }
    args << bang << scaledCaps(target.outputSize) << bang << QStringLiteral("x264enc") << QStringLiteral("tune=zerolatency")
         << QStringLiteral("speed-preset=ultrafast") << bang << QStringLiteral("h264parse") << bang
         << QStringLiteral("qtmux") << QLatin1String(reservedDuration) << QLatin1String(moovUpdatePeriod) << bang
         << QStringLiteral("filesink") << QStringLiteral("location=") + outputPath;
    return args;
}

QString GstCaptureBackend::reasonFrom(const QByteArray &errorOutput)
{
    const QList<QByteArray> lines = errorOutput.split('\n');
    QString last;
    QString lastError;
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            continue;
        last = line;
        if (line.startsWith(QLatin1String("ERROR")))
            lastError = line;
    }
    QString reason = lastError.isEmpty() ? last : lastError;
    // "ERROR: from element /GstPipeline:pipeline0/GstXImageSrc:ximagesrc0: Could not open X display"
    const qsizetype elementEnd = reason.indexOf(QLatin1String(": "), reason.indexOf(QLatin1String("from element")));
    if (reason.contains(QLatin1String("from element")) && elementEnd > 0)
        reason = reason.mid(elementEnd + 2);
    else if (reason.startsWith(QLatin1String("ERROR: ")))
        reason = reason.mid(7);
    if (reason.size() > maxReasonLength)
        reason = reason.left(maxReasonLength - 1).trimmed() + QChar(0x2026);
    return reason;
}

void GstCaptureBackend::start(const CaptureTarget &target, const QString &outputPath)
{
    m_process = new QProcess(this);
    m_process->setProgram(program());
    m_process->setArguments(arguments(target, outputPath));
    m_process->setStandardInputFile(QProcess::nullDevice());
    const int screenCastFd = target.screenCast ? target.screenCast->fd : -1;
    m_process->setChildProcessModifier([screenCastFd] {
        // The child goes when the application goes, however it ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        keepOpenInChild(screenCastFd);
    });
    connect(m_process, &QProcess::readyReadStandardOutput, this, &GstCaptureBackend::readOutput);
    connect(m_process, &QProcess::readyReadStandardError, this,
            [this] { m_stderr += m_process->readAllStandardError(); });
    connect(m_process, &QProcess::finished, this, &GstCaptureBackend::childFinished);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            childFailedToStart();
    });
    m_process->start();
}

void GstCaptureBackend::readOutput()
{
    m_stdout += m_process->readAllStandardOutput();
    if (!m_started && m_stdout.contains("PLAYING")) {
        m_started = true;
        m_stdout.clear();
        Q_EMIT started();
    }
    if (m_stdout.size() > 64 * 1024)
        m_stdout = m_stdout.right(1024);
}

void GstCaptureBackend::stop()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_process->processId()), SIGINT);
    if (!m_killTimer) {
        m_killTimer = new QTimer(this);
        m_killTimer->setSingleShot(true);
        connect(m_killTimer, &QTimer::timeout, m_process, &QProcess::kill);
    }
    m_killTimer->start(killAfterMs);
}

void GstCaptureBackend::abandon(const QString &removeFile)
{
    m_ended = true; // no signal from here on
    if (!m_process || m_process->state() == QProcess::NotRunning) {
        if (!removeFile.isEmpty())
            QFile::remove(removeFile);
        return;
    }
    // The child lets go of the file when it has gone; the process outlives this object until
    // then and removes the file.
    QProcess *process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    process->setParent(nullptr);
    connect(process, &QProcess::finished, process, [process, removeFile] {
        if (!removeFile.isEmpty())
            QFile::remove(removeFile);
        process->deleteLater();
    });
    process->kill();
}

void GstCaptureBackend::childFinished(int exitCode, QProcess::ExitStatus status)
{
    if (m_killTimer)
        m_killTimer->stop();
    m_stderr += m_process->readAllStandardError();
    if (m_ended)
        return;
    m_ended = true;
    CaptureExit exit;
    exit.clean = status == QProcess::NormalExit && exitCode == 0;
    if (!exit.clean) {
        exit.reason = reasonFrom(m_stderr);
        if (exit.reason.isEmpty())
            exit.reason = QStringLiteral("The capture program stopped unexpectedly.");
    }
    Q_EMIT ended(exit);
}

void GstCaptureBackend::childFailedToStart()
{
    if (m_ended)
        return;
    m_ended = true;
    CaptureExit exit;
    exit.reason = QStringLiteral("%1 couldn’t be run. Install GStreamer’s tools and plug-ins.").arg(program());
    Q_EMIT ended(exit);
}
