#include "TrimPlayhead.h"

#include "PlaybackTime.h"

void TrimPlayhead::setTime(double time)
{
    if (m_time == time)
        return;
    m_time = time;
    Q_EMIT timeChanged();
}

QString TrimPlayhead::timeText() const
{
    return formatPlaybackTime(m_time * 1000);
}

void TrimPlayhead::setIsPlaying(bool playing)
{
    if (m_isPlaying == playing)
        return;
    m_isPlaying = playing;
    Q_EMIT isPlayingChanged();
}

QString TrimPlayhead::playHelp() const
{
    return m_isPlaying ? QStringLiteral("Pause  space") : QStringLiteral("Play the clip  space");
}

void TrimPlayhead::setFrames(QList<QImage> frames)
{
    m_frames = std::move(frames);
    Q_EMIT framesChanged();
}

QVariantList TrimPlayhead::frameList() const
{
    QVariantList list;
    for (const QImage &frame : m_frames)
        list.append(frame);
    return list;
}
