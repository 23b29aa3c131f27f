#pragma once

#include "PlayerPort.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

// The trim sheet's player on Qt Multimedia. It has no audio output, so it is silent and never
// opens a sound device; the playhead is read every 33 ms while a movie is loaded.
//
// The player draws into one sink of its own for its whole life and hands each frame to the view
// attached at the time: the steps of the sheet come and go while a movie is loaded, and the
// media framework does not take a sink out of a running pipeline cleanly.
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
    void showFrame(const QVideoFrame &frame);

    QVideoSink m_frames; // outlives the player, which draws into it
    QPointer<QVideoSink> m_view;
    QMediaPlayer m_player;
    QTimer m_ticks;
};
