#pragma once

#include "PlayerPort.h"

#include <QMediaPlayer>
#include <QTimer>

// The trim sheet's player on Qt Multimedia. It has no audio output, so it is silent and never
// opens a sound device; the playhead is read every 33 ms while a movie is loaded.
class MediaPlayerPort final : public PlayerPort
{
    Q_OBJECT

public:
    explicit MediaPlayerPort(QObject *parent = nullptr);

    void load(const QUrl &url) override;
    void play() override;
    void pause() override;
    void seek(double seconds) override;
    void stop() override;
    void setVideoOutput(QObject *output) override;

private:
    QMediaPlayer m_player;
    QTimer m_ticks;
};
