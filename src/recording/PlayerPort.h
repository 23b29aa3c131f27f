#pragma once

#include <QObject>
#include <QUrl>

// The trim sheet's player: plays one movie without sound, seeks exactly and reports the
// playhead about 30 times a second (`ticked`, in seconds) while it has a movie.
class PlayerPort : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void load(const QUrl &url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(double seconds) = 0;
    // Stops reporting the playhead and lets go of the movie.
    virtual void stop() = 0;
    // Where the picture goes: a QML VideoOutput (null: nowhere).
    virtual void setVideoOutput(QObject *output) = 0;

Q_SIGNALS:
    void ticked(double seconds);
};
