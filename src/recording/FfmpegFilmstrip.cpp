#include "FfmpegFilmstrip.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

QString seekSecondsText(double seconds)
{
    return QString::number(seconds, 'f', 6);
}

// The smallest gap between wanted times, which spaces the frames kept.
double smallestGap(const QList<double> &seconds)
{
    double gap = seconds.size() > 1 ? std::abs(seconds.at(1) - seconds.at(0)) : 1.0;
    for (qsizetype i = 2; i < seconds.size(); ++i)
        gap = std::min(gap, std::abs(seconds.at(i) - seconds.at(i - 1)));
    return gap;
}

} // namespace

QStringList FfmpegFilmstrip::arguments(const QString &input, const QList<double> &seconds, QSize maxSize,
                                       const QString &pattern)
{
    const double last = seconds.isEmpty() ? 0 : *std::max_element(seconds.cbegin(), seconds.cend());
    const bool exact = last <= exactUpTo;
    // Frames at least a quarter of the smallest gap apart: every wanted time has one close by.
    const double spacing = std::max(0.01, smallestGap(seconds) / 4);
    const QString filter = QStringLiteral("select='isnan(prev_selected_t)+gte(t-prev_selected_t\\,%1)',showinfo,"
                                          "scale=w='min(iw,%2)':h='min(ih,%3)':force_original_aspect_ratio=decrease")
                               .arg(seekSecondsText(spacing))
                               .arg(maxSize.width())
                               .arg(maxSize.height());
    QStringList args{"-nostdin", "-hide_banner", "-nostats", "-v", "info", "-n"};
    if (exact)
        args << "-t" << seekSecondsText(last + 0.1);
    else // key frames only, read and decoded on one thread: more threads only wait on each other
        args << "-discard" << "nokey" << "-skip_frame" << "nokey" << "-threads" << "1";
    args << "-i" << QStringLiteral("file:") + input << "-map" << "0:v:0" << "-vf" << filter << "-fps_mode"
         << "passthrough" << "-f" << "image2" << "-c:v" << "png" << QStringLiteral("file:") + pattern;
    return args;
}

QList<double> FfmpegFilmstrip::frameTimes(const QByteArray &log)
{
    static const QRegularExpression shown(QStringLiteral("Parsed_showinfo.*\\bn: *\\d+ .*\\bpts_time:(-?[0-9.e+-]+)"));
    QList<double> times;
    for (const QByteArray &line : log.split('\n')) {
        const QRegularExpressionMatch match = shown.match(QString::fromUtf8(line));
        if (match.hasMatch())
            times.append(match.captured(1).toDouble());
    }
    return times;
}

QList<int> FfmpegFilmstrip::nearest(const QList<double> &made, const QList<double> &wanted)
{
    QList<int> picks;
    for (const double time : wanted) {
        int best = -1;
        for (int i = 0; i < made.size(); ++i) {
            if (best < 0 || std::abs(made.at(i) - time) < std::abs(made.at(best) - time))
                best = i;
        }
        picks.append(best);
    }
    return picks;
}

QList<QImage> FfmpegFilmstrip::make(QString path, QList<double> seconds, QSize maxSize,
                                    std::chrono::milliseconds timeout)
{
    QList<QImage> pictures(seconds.size());
    QTemporaryDir folder;
    if (!folder.isValid() || seconds.isEmpty())
        return pictures;
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.setStandardInputFile(QProcess::nullDevice());
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments(path, seconds, maxSize, folder.filePath(QStringLiteral("%d.png"))),
                 QIODevice::ReadOnly);
    if (!ffmpeg.waitForFinished(int(timeout.count()))) {
        ffmpeg.kill();
        ffmpeg.waitForFinished(2000);
        return pictures;
    }
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return pictures;
    const QList<int> picks = nearest(frameTimes(ffmpeg.readAll()), seconds);
    const QDir dir(folder.path());
    for (qsizetype i = 0; i < picks.size(); ++i) {
        if (picks.at(i) >= 0)
            pictures[i] = QImage(dir.filePath(QStringLiteral("%1.png").arg(picks.at(i) + 1)), "PNG");
    }
    return pictures;
}
