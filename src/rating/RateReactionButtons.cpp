#include "RateReactionButtons.h"

#include <algorithm>
#include <cmath>

void RateReactionButtons::setFlash(std::optional<SwipeDirection> direction)
{
    if (direction == m_flash)
        return;
    m_flash = direction;
    Q_EMIT changed();
}

void RateReactionButtons::setDragOffset(QPointF offset)
{
    if (offset == m_dragOffset)
        return;
    m_dragOffset = offset;
    Q_EMIT changed();
}

void RateReactionButtons::setReduceMotion(bool on)
{
    if (on == m_reduceMotion)
        return;
    m_reduceMotion = on;
    Q_EMIT changed();
}

void RateReactionButtons::reset()
{
    m_flash.reset();
    m_dragOffset = {};
    Q_EMIT changed();
}

double RateReactionButtons::progress(SwipeDirection direction) const
{
    if (m_flash == direction)
        return 1;
    const double w = m_dragOffset.x();
    const double h = m_dragOffset.y();
    switch (direction) {
    case SwipeDirection::Left:
        return std::clamp(-w / 100, 0.0, 1.0);
    case SwipeDirection::Right:
        return std::clamp(w / 100, 0.0, 1.0);
    case SwipeDirection::Up:
        return std::abs(w) / 100 > 0.5 ? 0 : std::clamp(-h / 80, 0.0, 1.0);
    case SwipeDirection::NoDirection:
        break;
    }
    return 0;
}

double RateReactionButtons::scale(SwipeDirection direction) const
{
    return !m_reduceMotion && m_flash == direction ? 0.97 : 1;
}
