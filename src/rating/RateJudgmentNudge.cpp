#include "RateJudgmentNudge.h"

void RateJudgmentNudge::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    Q_EMIT changed();
}

void RateJudgmentNudge::setNudge(std::optional<Nudge> nudge)
{
    if (nudge == m_nudge)
        return;
    m_nudge = nudge;
    Q_EMIT changed();
}

QString RateJudgmentNudge::title() const
{
    if (!m_nudge)
        return {};
    return m_nudge->loved ? tr("Loved it. Want to say why?") : tr("Strong pass. Want to say why?");
}

void RateJudgmentNudge::reset()
{
    m_nudge.reset();
    m_enabled = false;
    Q_EMIT changed();
}
