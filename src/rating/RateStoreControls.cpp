#include "RateStore.h"

#include "ProfileURL.h"
#include "UuidText.h"

#include <algorithm>
#include <cmath>

// What the controls under the card show: the instruction line, the last-vote chip and its
// undo button, the reaction buttons' fill and the session header.

SwipeCandidate RateStore::topCandidate() const
{
    return hasCard() ? m_candidates.at(m_currentIndex) : SwipeCandidate();
}

QString RateStore::topCandidateID() const
{
    return hasCard() ? UuidText::upper(m_candidates.at(m_currentIndex).id) : QString();
}

QUrl RateStore::authorURL() const
{
    if (!hasCard())
        return {};
    return ProfileURL::forUsername(m_candidates.at(m_currentIndex).authorUsername.value_or(QString()));
}

QString RateStore::sessionCountText() const
{
    if (m_sessionRatingCount <= 0)
        return {};
    return tr("%1 rated this session").arg(m_sessionRatingCount);
}

QString RateStore::instructionKind() const
{
    if (m_lastVote)
        return QStringLiteral("chip");
    if (m_ratingNotice)
        return QStringLiteral("notice");
    return QStringLiteral("hint");
}

QString RateStore::hintText() const
{
    return hasIntroduction() ? tr("Drag a card or use the arrow keys.")
                             : tr("Rate the design · Click the image to inspect it");
}

QString RateStore::lastVoteDirection() const
{
    return m_lastVote ? SwipeDirections::text(m_lastVote->direction) : QString();
}

QString RateStore::lastVoteName() const
{
    return m_lastVote ? m_lastVote->candidate.name.value_or(QString()) : QString();
}

bool RateStore::undoEnabled() const
{
    return m_lastVote && m_lastVote->ratingID && !m_isUndoing;
}

double RateStore::undoOpacity() const
{
    return m_lastVote && !m_lastVote->ratingID ? 0.45 : 1.0;
}

QString RateStore::undoHelp() const
{
    return m_lastVote && !m_lastVote->ratingID ? tr("Saving…") : tr("Undo this reaction (Z)");
}

QString RateStore::requestedSwipe() const
{
    return m_requestedSwipe ? SwipeDirections::text(*m_requestedSwipe) : QString();
}

QString RateStore::flashDirection() const
{
    return m_flashDirection ? SwipeDirections::text(*m_flashDirection) : QString();
}

double RateStore::buttonProgress(const QString &direction) const
{
    const std::optional<SwipeDirection> d = SwipeDirections::fromText(direction);
    if (!d)
        return 0;
    if (m_flashDirection == d)
        return 1;
    const double w = m_dragOffset.x();
    const double h = m_dragOffset.y();
    switch (*d) {
    case SwipeDirection::left:
        return std::clamp(-w / 100, 0.0, 1.0);
    case SwipeDirection::right:
        return std::clamp(w / 100, 0.0, 1.0);
    case SwipeDirection::up:
        return std::abs(w) / 100 > 0.5 ? 0 : std::clamp(-h / 80, 0.0, 1.0);
    }
    return 0;
}

double RateStore::buttonScale(const QString &direction) const
{
    return !m_reduceMotion && m_flashDirection && SwipeDirections::text(*m_flashDirection) == direction ? 0.97 : 1;
}

QString RateStore::nudgeTitle() const
{
    if (!m_judgmentNudge)
        return {};
    return m_judgmentNudge->loved ? tr("Loved it. Want to say why?") : tr("Strong pass. Want to say why?");
}
