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
    if (m_backStack.isEmpty())
        return std::nullopt;
    const Place place = m_backStack.takeLast();
    if (m_lastPlace)
        m_forwardStack.append(*m_lastPlace);
    Q_EMIT changed();
    return place;
}

std::optional<Place> LibraryHistory::stepForward()
{
    if (m_forwardStack.isEmpty())
        return std::nullopt;
    const Place place = m_forwardStack.takeLast();
    if (m_lastPlace)
        m_backStack.append(*m_lastPlace);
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
