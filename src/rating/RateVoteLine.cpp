#include "RateVoteLine.h"

RateVoteLine::Kind RateVoteLine::kind() const
{
    if (m_lastVote)
        return Kind::Chip;
    if (m_notice)
        return Kind::Notice;
    return Kind::Hint;
}

void RateVoteLine::setNotice(std::optional<QString> notice, bool isError)
{
    m_notice = std::move(notice);
    m_noticeIsError = isError;
    Q_EMIT changed();
}

QString RateVoteLine::hintText() const
{
    return m_introductionHint ? tr("Drag a card or use the arrow keys.")
                              : tr("Rate the design · Click the image to inspect it");
}

void RateVoteLine::setIntroductionHint(bool on)
{
    if (on == m_introductionHint)
        return;
    m_introductionHint = on;
    Q_EMIT changed();
}

void RateVoteLine::setLastVote(std::optional<LastVote> vote)
{
    m_lastVote = std::move(vote);
    Q_EMIT changed();
}

bool RateVoteLine::markSaved(int token, const QUuid &ratingID)
{
    if (!m_lastVote || m_lastVote->token != token)
        return false;
    m_lastVote->ratingID = ratingID;
    Q_EMIT changed();
    return true;
}

SwipeDirection RateVoteLine::lastVoteDirection() const
{
    return m_lastVote ? m_lastVote->direction : SwipeDirection::Right;
}

QString RateVoteLine::lastVoteName() const
{
    return m_lastVote ? m_lastVote->candidate.name.value_or(QString()) : QString();
}

void RateVoteLine::setUndoing(bool on)
{
    if (on == m_isUndoing)
        return;
    m_isUndoing = on;
    Q_EMIT changed();
}

bool RateVoteLine::undoEnabled() const
{
    return m_lastVote && m_lastVote->ratingID && !m_isUndoing;
}

double RateVoteLine::undoOpacity() const
{
    return m_lastVote && !m_lastVote->ratingID ? 0.45 : 1.0;
}

QString RateVoteLine::undoHelp() const
{
    return m_lastVote && !m_lastVote->ratingID ? tr("Saving…") : tr("Undo this reaction (Z)");
}

void RateVoteLine::reset()
{
    m_notice.reset();
    m_noticeIsError = false;
    m_lastVote.reset();
    m_isUndoing = false;
    Q_EMIT changed();
}
