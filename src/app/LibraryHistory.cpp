#include "LibraryHistory.h"

void LibraryHistory::record(const Place &place)
{
    if (m_restoringPlace) {
        if (*m_restoringPlace == place)
            m_restoringPlace.reset();
        return;
    }
    if (place.item && place.item->is(SidebarItem::upload))
        return;
    if (m_lastPlace && *m_lastPlace != place) {
        m_backStack.append(*m_lastPlace);
        m_forwardStack.clear();
        Q_EMIT changed();
    }
    m_lastPlace = place;
}

std::optional<Place> LibraryHistory::stepBack()
{
    return step(m_backStack, m_forwardStack);
}

std::optional<Place> LibraryHistory::stepForward()
{
    return step(m_forwardStack, m_backStack);
}

std::optional<Place> LibraryHistory::step(QList<Place> &from, QList<Place> &to)
{
    if (from.isEmpty())
        return std::nullopt;
    const Place place = from.takeLast();
    if (m_lastPlace)
        to.append(*m_lastPlace);
    Q_EMIT changed();
    return place;
}

void LibraryHistory::startRestoring(const Place &place)
{
    m_restoringPlace = place;
    m_lastPlace = place;
}

void LibraryHistory::finishRestoring(const Place &place)
{
    if (m_restoringPlace == place)
        m_restoringPlace.reset();
}
