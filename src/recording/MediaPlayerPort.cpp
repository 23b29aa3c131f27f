#include "MediaPlayerPort.h"

#include <cmath>

MediaPlayerPort::MediaPlayerPort(QObject *parent)
    : PlayerPort(parent)
{
    m_player.setAudioOutput(nullptr);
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

void MediaPlayerPort::setVideoOutput(QObject *output)
{
    m_player.setVideoOutput(output);
}
