#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Playheads, moments and clip lengths as minutes, a colon and seconds with one decimal:
// 83 500 ms → "1:23.5", 3 725 049 ms → "62:05.0" (hours are not split out); negative times and
// NaN read "0:00.0".
QString formatPlaybackTime(double ms);

// formatPlaybackTime for views: PlaybackTime.format(ms).
class PlaybackTime : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PlaybackTime(QObject *parent = nullptr);

    Q_INVOKABLE static QString format(double ms) { return formatPlaybackTime(ms); }
};
