#include "RatingControlLook.h"

RatingControlLook::RatingControlLook(QObject *parent)
    : QObject(parent)
{
}

void RatingControlLook::set(bool &field, bool on)
{
    if (field == on)
        return;
    field = on;
    Q_EMIT changed();
}

void RatingControlLook::setProgress(double progress)
{
    if (qFuzzyCompare(1 + m_progress, 1 + progress))
        return;
    m_progress = progress;
    Q_EMIT changed();
}

double RatingControlLook::baseOpacity() const
{
    if (m_pressed)
        return 0.09;
    if (hoveredAndEnabled())
        return 0.065;
    if (m_bordered)
        return 0.035;
    return 0;
}

double RatingControlLook::outlineOpacity() const
{
    if (!m_bordered)
        return 0;
    if (m_progress > 0)
        return 0.08 + 0.3 * m_progress;
    if (hoveredAndEnabled())
        return 0.16;
    return 0.08;
}
