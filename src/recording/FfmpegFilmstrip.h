#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>

// Filmstrip pictures of a movie from one ffmpeg run. Up to `exactUpTo` seconds every frame is
// decoded and the frames nearest the wanted times are kept; past it only key frames are decoded
// (a long clip's filmstrip then shows the key frame nearest each time), so the run costs little
// whatever the clip's length.
class FfmpegFilmstrip
{
public:
    static constexpr double exactUpTo = 20;

    // The run's arguments: frames of `input` near `seconds`, written as PNG files by
    // `pattern` ("…/%d.png", numbered from 1) with their times in the log.
    static QStringList arguments(const QString &input, const QList<double> &seconds, QSize maxSize,
                                 const QString &pattern);
    // The time of each written frame, in order, from the run's log.
    static QList<double> frameTimes(const QByteArray &log);
    // For each wanted time the index of the nearest made time; -1 when nothing was made.
    static QList<int> nearest(const QList<double> &made, const QList<double> &wanted);
    // Runs ffmpeg and reads its pictures, blocking the calling thread (never the GUI thread)
    // for at most `timeout`: one picture per time, a null one where none could be made.
    static QList<QImage> make(QString path, QList<double> seconds, QSize maxSize, std::chrono::milliseconds timeout);
};
