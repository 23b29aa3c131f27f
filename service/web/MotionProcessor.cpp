#include "MotionProcessor.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

MotionProcessor::MotionProcessor(QStringList searchPath, QObject *parent)
    : QObject(parent)
    , m_ffmpeg(QStandardPaths::findExecutable(QStringLiteral("ffmpeg"), searchPath))
    , m_gstLaunch(QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"), searchPath))
{
}

MotionProcessor::~MotionProcessor()
{
    for (QProcess *process : findChildren<QProcess *>()) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
    }
}

QList<QStringList> MotionProcessor::ffmpegSteps(const Job &job) const
{
    const QDir folder(job.folder);
    // The poster is the first frame at or after the cover time. Seeking past the end would give
    // no picture at all, so the first frame is written first and replaced when a later one is
    // chosen: a cover past the end (a clip shorter than it was said to be) keeps the first frame.
    QStringList poster{QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                       QStringLiteral("-i"), job.source};
    if (job.cover > 0) {
        poster << QStringLiteral("-vf")
               << QStringLiteral("select='eq(n\\,0)+gte(t\\,%1)'").arg(QString::number(job.cover, 'f', 3))
               << QStringLiteral("-fps_mode") << QStringLiteral("passthrough") << QStringLiteral("-update")
               << QStringLiteral("1") << QStringLiteral("-frames:v") << QStringLiteral("2");
    } else {
        poster << QStringLiteral("-frames:v") << QStringLiteral("1");
    }
    poster << folder.filePath(QStringLiteral("poster.jpg"));
    return {
        poster,
        {QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-i"),
         job.source, QStringLiteral("-an"), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
         QStringLiteral("yuv420p"), QStringLiteral("-movflags"), QStringLiteral("+faststart"), folder.filePath(QStringLiteral("detail.mp4"))},
    };
}

QList<QStringList> MotionProcessor::gstreamerSteps(const Job &job) const
{
    // Each element and property is one argument: gst-launch joins them into its own pipeline
    // description, with locations quoted so that a path stays one value.
    const QDir folder(job.folder);
    const auto location = [](const QString &path) {
        return QStringLiteral("location=\"") + QString(path).replace(QLatin1Char('"'), QStringLiteral("\\\"")) + QLatin1Char('"');
    };
    return {
        {QStringLiteral("-q"), QStringLiteral("filesrc"), location(job.source), QStringLiteral("!"), QStringLiteral("decodebin"),
         QStringLiteral("!"), QStringLiteral("videoconvert"), QStringLiteral("!"), QStringLiteral("jpegenc"),
         QStringLiteral("snapshot=true"), QStringLiteral("!"), QStringLiteral("filesink"),
         location(folder.filePath(QStringLiteral("poster.jpg")))},
        {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("filesrc"), location(job.source), QStringLiteral("!"),
         QStringLiteral("decodebin"), QStringLiteral("!"), QStringLiteral("videoconvert"), QStringLiteral("!"), QStringLiteral("x264enc"),
         QStringLiteral("!"), QStringLiteral("video/x-h264,profile=high"), QStringLiteral("!"), QStringLiteral("mp4mux"),
         QStringLiteral("faststart=true"), QStringLiteral("!"), QStringLiteral("filesink"),
         location(folder.filePath(QStringLiteral("detail.mp4")))},
    };
}

void MotionProcessor::process(const Job &job, Done done)
{
    if (!QDir().mkpath(job.folder)) {
        done(QStringLiteral("The media folder could not be made."));
        return;
    }
    if (!m_ffmpeg.isEmpty())
        runSteps(m_ffmpeg, ffmpegSteps(job), std::move(done));
    else if (!m_gstLaunch.isEmpty())
        runSteps(m_gstLaunch, gstreamerSteps(job), std::move(done));
    else
        done(QStringLiteral("Video processing is unavailable: neither ffmpeg nor gst-launch-1.0 is installed."));
}

void MotionProcessor::runSteps(QString program, QList<QStringList> steps, Done done)
{
    if (steps.isEmpty()) {
        done({});
        return;
    }
    auto *process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(steps.takeFirst());
    process->setProcessChannelMode(QProcess::MergedChannels);
    auto *limit = new QTimer(process);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, process, &QProcess::kill);
    connect(process, &QProcess::finished, this, [this, process, program, steps, done](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0) {
            done(QStringLiteral("The video could not be processed."));
            return;
        }
        runSteps(program, steps, done);
    });
    connect(process, &QProcess::errorOccurred, this, [process, done](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        done(QStringLiteral("The video could not be processed."));
    });
    limit->start(timeLimitMs);
    process->start();
}
