#include "FfmpegMediaTools.h"

#include "FfmpegFilmstrip.h"
#include "ProgramRunner.h"

#include <QCoroFuture>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

using namespace std::chrono_literals;

const QString ffprobe = QStringLiteral("ffprobe");
const QString ffmpeg = QStringLiteral("ffmpeg");

QString fileArgument(const QString &path)
{
    return QStringLiteral("file:") + path;
}

QString secondsText(double seconds)
{
    return QString::number(seconds, 'f', 6);
}

ProgramRunner::Options options(Clock *clock, std::chrono::milliseconds timeout)
{
    ProgramRunner::Options result;
    result.clock = clock;
    result.timeout = timeout;
    return result;
}

} // namespace

FfmpegMediaTools::FfmpegMediaTools(Clock *clock)
    : m_clock(clock)
{
}

std::optional<MediaProbe> FfmpegMediaTools::readProbe(const QByteArray &json)
{
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    bool ok = false;
    const double seconds = root.value(u"format").toObject().value(u"duration").toString().toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0)
        return std::nullopt;
    MediaProbe probe;
    probe.seconds = seconds;
    const QJsonArray streams = root.value(u"streams").toArray();
    if (!streams.isEmpty()) {
        const QJsonObject stream = streams.first().toObject();
        probe.size = QSize(stream.value(u"width").toInt(), stream.value(u"height").toInt());
    }
    return probe;
}

QCoro::Task<std::optional<MediaProbe>> FfmpegMediaTools::probe(QString path)
{
    const QStringList arguments{"-v", "error", "-select_streams", "v:0", "-show_entries",
                                "format=duration:stream=width,height", "-of", "json", fileArgument(path)};
    const ProgramRunner::Options runOptions = options(m_clock, 20s);
    QCoro::Task<ProgramRunner::Result> running = ProgramRunner::run(ffprobe, arguments, runOptions);
    const ProgramRunner::Result result = co_await std::move(running);
    if (!result.succeeded())
        co_return std::nullopt;
    co_return readProbe(result.output);
}

QCoro::Task<QImage> FfmpegMediaTools::frameAt(QString path, double seconds, QSize maxSize)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        co_return QImage();
    const QString picture = folder.filePath(QStringLiteral("frame.png"));
    // Scaled down to fit, never up.
    const QString scale = QStringLiteral("scale=w='min(iw,%1)':h='min(ih,%2)':force_original_aspect_ratio=decrease")
                              .arg(maxSize.width())
                              .arg(maxSize.height());
    const QStringList arguments{"-nostdin", "-v", "error", "-n", "-ss", secondsText(std::max(0.0, seconds)),
                                "-i", fileArgument(path), "-frames:v", "1", "-vf", scale,
                                "-f", "image2", "-c:v", "png", fileArgument(picture)};
    const ProgramRunner::Options runOptions = options(m_clock, 20s);
    QCoro::Task<ProgramRunner::Result> running = ProgramRunner::run(ffmpeg, arguments, runOptions);
    const ProgramRunner::Result result = co_await std::move(running);
    if (!result.succeeded())
        co_return QImage();
    QImage image(picture, "PNG");
    co_return image;
}

QCoro::Task<QList<QImage>> FfmpegMediaTools::framesNear(QString path, QList<double> seconds, QSize maxSize)
{
    QFuture<QList<QImage>> making = QtConcurrent::run(&FfmpegFilmstrip::make, path, seconds, maxSize,
                                                      std::chrono::milliseconds(60s));
    const QList<QImage> pictures = co_await making;
    co_return pictures;
}

QCoro::Task<bool> FfmpegMediaTools::exportRange(QString input, qint64 start, qint64 end, QString output)
{
    if (end <= start)
        co_return false;
    const double from = double(start) / timescale;
    const double length = double(end - start) / timescale;
    const QStringList arguments{"-nostdin", "-v", "error", "-n", "-ss", secondsText(from),
                                "-i", fileArgument(input), "-t", secondsText(length),
                                "-map", "0:v:0", "-map", "0:a?", "-c:v", "libx264", "-preset", "medium",
                                "-crf", "16", "-pix_fmt", "yuv420p", "-c:a", "aac",
                                "-movflags", "+faststart", "-f", "mov", fileArgument(output)};
    const ProgramRunner::Options runOptions = options(m_clock, 10min);
    QCoro::Task<ProgramRunner::Result> running = ProgramRunner::run(ffmpeg, arguments, runOptions);
    const ProgramRunner::Result result = co_await std::move(running);
    co_return result.succeeded() && QFile::exists(output);
}
