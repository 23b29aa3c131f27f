#include "PlaybackTime.h"

#include <cmath>

QString formatPlaybackTime(double ms)
{
    const double value = ms >= 0 ? ms : 0; // negative and NaN count as zero
    const double seconds = value / 1000;
    const double minutes = std::trunc(seconds / 60);
    const double rest = seconds - minutes * 60;
    return QString::number(qint64(minutes)) + QLatin1Char(':') + QString::asprintf("%04.1f", rest);
}

PlaybackTime::PlaybackTime(QObject *parent)
    : QObject(parent)
{
}
