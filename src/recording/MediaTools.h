#pragma once

#include "MediaProbe.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <cmath>
#include <optional>

// The media work of the trim sheet. Times handed to an export are counts of 1/600 s.
class MediaTools
{
public:
    static constexpr qint64 timescale = 600;
    // Seconds on the timescale, rounded to the nearest tick.
    static qint64 mediaTime(double seconds) { return std::llround(seconds * timescale); }

    virtual ~MediaTools() = default;

    // Length and picture size of the movie at `path`; none when it cannot be read or its
    // length is not a finite number above 0.
    virtual QCoro::Task<std::optional<MediaProbe>> probe(QString path) = 0;
    // The frame at `seconds`, scaled down to fit `maxSize` with its proportions; a null
    // image when it cannot be made.
    virtual QCoro::Task<QImage> frameAt(QString path, double seconds, QSize maxSize) = 0;
    // One picture near each of `seconds` (in order), each fitting `maxSize`, all made in one
    // go; a null image where none could be made.
    virtual QCoro::Task<QList<QImage>> framesNear(QString path, QList<double> seconds, QSize maxSize) = 0;
    // Writes `start` to `end` (1/600 s) of `input` as a newly encoded QuickTime movie at
    // `output`, which must not exist yet. False when it fails.
    virtual QCoro::Task<bool> exportRange(QString input, qint64 start, qint64 end, QString output) = 0;
};
