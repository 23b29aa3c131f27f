#include "TrimTrackModel.h"

#include <algorithm>

TrimTrackModel::TrimTrackModel(QObject *parent)
    : QObject(parent)
{
}

template<typename T>
void TrimTrackModel::assign(T &field, T value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT geometryChanged();
}

void TrimTrackModel::setDuration(double duration)
{
    assign(m_duration, duration);
}

void TrimTrackModel::setStart(double start)
{
    assign(m_start, start);
}

void TrimTrackModel::setEnd(double end)
{
    assign(m_end, end);
}

void TrimTrackModel::setTrackWidth(double width)
{
    assign(m_width, std::max(1.0, width));
}

void TrimTrackModel::setMinClip(double seconds)
{
    assign(m_minClip, seconds);
}

void TrimTrackModel::setMaxClip(double seconds)
{
    assign(m_maxClip, seconds);
}

double TrimTrackModel::xOf(double seconds) const
{
    return m_duration > 0 ? seconds / m_duration * m_width : 0;
}

double TrimTrackModel::shortestClip() const
{
    return std::min(m_minClip, m_duration);
}

double TrimTrackModel::timeAt(double x) const
{
    return x / m_width * m_duration;
}

void TrimTrackModel::moveStart(double x)
{
    if (m_duration <= 0)
        return;
    double start = std::min(std::max(0.0, timeAt(x)), m_end - shortestClip());
    start = std::max(0.0, start);
    double end = m_end;
    if (end - start > m_maxClip)
        end = start + m_maxClip;
    apply(start, std::min(end, m_duration), start);
}

void TrimTrackModel::moveEnd(double x)
{
    if (m_duration <= 0)
        return;
    double end = std::max(std::min(timeAt(x), m_duration), m_start + shortestClip());
    end = std::min(end, m_duration);
    double start = m_start;
    if (end - start > m_maxClip)
        start = end - m_maxClip;
    apply(std::max(0.0, start), end, end);
}

void TrimTrackModel::apply(double start, double end, double moved)
{
    const bool changed = start != m_start || end != m_end;
    m_start = start;
    m_end = end;
    if (changed)
        Q_EMIT geometryChanged();
    Q_EMIT rangeEdited(start, end);
    Q_EMIT scrubbed(moved);
}
