#pragma once

#include "MediaTools.h"

#include <chrono>

class Clock;

// MediaTools on Debian's ffprobe and ffmpeg (found on PATH), each run to its end with an argument list and a
// time-out on `clock`. Files are named to the programs with the "file:" protocol, so no path
// reads as an option or another protocol. Exports re-encode (H.264 in a QuickTime movie) and
// never overwrite a file.
class FfmpegMediaTools final : public MediaTools
{
public:
    explicit FfmpegMediaTools(Clock *clock);

    QCoro::Task<std::optional<MediaProbe>> probe(QString path) override;
    QCoro::Task<QImage> frameAt(QString path, double seconds, QSize maxSize) override;
    // Made by one ffmpeg run on a worker thread (see FfmpegFilmstrip), which starts the program
    // and reads its pictures away from the GUI thread.
    QCoro::Task<QList<QImage>> framesNear(QString path, QList<double> seconds, QSize maxSize) override;
    QCoro::Task<bool> exportRange(QString input, qint64 start, qint64 end, QString output) override;

    // The probe's JSON (format duration, first video stream's width and height) read.
    static std::optional<MediaProbe> readProbe(const QByteArray &json);

private:
    Clock *m_clock;
};
