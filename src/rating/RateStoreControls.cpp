#include "RateStore.h"

#include "ProfileURL.h"
#include "UuidText.h"

// What the deck shows of its top card and the session header.

SwipeCandidate RateStore::topCandidate() const
{
    return hasCard() ? m_candidates.at(m_currentIndex) : SwipeCandidate();
}

QString RateStore::topCandidateID() const
{
    return hasCard() ? UuidText::upper(m_candidates.at(m_currentIndex).id) : QString();
}

SwipeCandidate RateStore::nextCandidate() const
{
    return m_currentIndex + 1 < m_candidates.size() ? m_candidates.at(m_currentIndex + 1) : SwipeCandidate();
}

QString RateStore::nextCandidateID() const
{
    return m_currentIndex + 1 < m_candidates.size() ? UuidText::upper(m_candidates.at(m_currentIndex + 1).id) : QString();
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
