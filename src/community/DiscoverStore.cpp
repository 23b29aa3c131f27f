#include "DiscoverStore.h"

DiscoverStore::DiscoverStore(QObject *parent)
    : QObject(parent)
{
}

void DiscoverStore::setMotionOnly(bool motionOnly)
{
    if (m_motionOnly == motionOnly)
        return;
    m_motionOnly = motionOnly;
    Q_EMIT motionOnlyChanged();
}

void DiscoverStore::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
}

void DiscoverStore::setSubmittedQuery(const QString &query)
{
    if (m_submittedQuery == query)
        return;
    m_submittedQuery = query;
    Q_EMIT submittedQueryChanged();
}

void DiscoverStore::reset()
{
    ++m_generation;
}
