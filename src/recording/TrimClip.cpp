#include "TrimClip.h"

#include "PlaybackTime.h"

#include <algorithm>

void TrimClip::setDuration(double duration)
{
    if (m_duration == duration)
        return;
    m_duration = duration;
    Q_EMIT durationChanged();
}

void TrimClip::setRange(double start, double end)
{
    if (m_start == start && m_end == end)
        return;
    m_start = start;
    m_end = end;
    Q_EMIT rangeChanged();
}

bool TrimClip::isTrimmed() const
{
    return m_start > 0.05 || m_duration - 0.05 > m_end;
}

QString TrimClip::rangeText() const
{
    return formatPlaybackTime(m_start * 1000) + QStringLiteral(" – ") + formatPlaybackTime(m_end * 1000)
           + QStringLiteral("  ·  ") + QString::number(m_end - m_start, 'f', 1) + QStringLiteral(" s");
}

void TrimClip::setAspect(double aspect)
{
    if (m_aspect == aspect)
        return;
    m_aspect = aspect;
    Q_EMIT aspectChanged();
}

double TrimClip::boxHeight() const
{
    return std::min(292 / std::max(m_aspect, 0.1), 340.0);
}

double TrimClip::boxWidth() const
{
    return std::max(m_aspect, 0.1) * boxHeight();
}

double TrimClip::thumbnailWidth() const
{
    return std::clamp(m_aspect * 96, 54.0, 170.0);
}

double TrimClip::coverBoxHeight() const
{
    if (m_aspect <= 0.1)
        return 300;
    return std::min(340 / m_aspect, 300.0);
}

double TrimClip::coverBoxWidth() const
{
    if (m_aspect <= 0.1)
        return 30;
    return coverBoxHeight() * m_aspect;
}

void TrimClip::setCover(double cover)
{
    if (m_cover == cover)
        return;
    m_cover = cover;
    Q_EMIT coverChanged();
}

void TrimClip::setCoverImage(const QImage &image)
{
    m_coverImage = image;
    Q_EMIT coverImageChanged();
}
