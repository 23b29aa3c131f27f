#include "MediaPlayerPort.h"

#include <cmath>

MediaPlayerPort::MediaPlayerPort(QObject *parent)
    : PlayerPort(parent)
{
    m_player.setAudioOutput(nullptr);
    m_player.setVideoSink(&m_frames);
    // The media framework may hand frames over on a thread of its own.
    connect(&m_frames, &QVideoSink::videoFrameChanged, this, &MediaPlayerPort::showFrame);
    m_ticks.setInterval(33);
    connect(&m_ticks, &QTimer::timeout, this, [this] { Q_EMIT ticked(m_player.position() / 1000.0); });
}

void MediaPlayerPort::load(const QUrl &url)
{
    m_player.setSource(url);
    m_ticks.start();
}

void MediaPlayerPort::play()
{
    m_player.play();
}

void MediaPlayerPort::pause()
{
    m_player.pause();
}

void MediaPlayerPort::seek(double seconds)
{
    m_player.setPosition(std::llround(seconds * 1000));
}

void MediaPlayerPort::stop()
{
    m_ticks.stop();
    m_player.stop();
    m_player.setSource({});
}

// A view is a QML VideoOutput or a QVideoSink. A view attached while the player is paused
// shows the latest frame at once.
void MediaPlayerPort::setVideoOutput(QObject *output)
{
    QVideoSink *view = qobject_cast<QVideoSink *>(output);
    if (!view && output)
        view = output->property("videoSink").value<QVideoSink *>();
    m_view = view;
    const QVideoFrame latest = m_frames.videoFrame();
    if (m_view && latest.isValid())
        m_view->setVideoFrame(latest);
}

void MediaPlayerPort::showFrame(const QVideoFrame &frame)
{
    if (m_view)
        m_view->setVideoFrame(frame);
}
