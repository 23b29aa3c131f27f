// Where the main window is, walking its history (LibraryHistory) and its reference page.
// Places are recorded by watching the current place once the changes of an event have
// settled; walking the history marks the place restored so that its own changes are not
// recorded again.

#include "LibraryViewModel.h"

#include "Clock.h"
#include "ReferenceStore.h"

Place LibraryViewModel::currentPlace() const
{
    Place place;
    place.item = m_selectedSidebar;
    const bool onLibrary = m_selectedSidebar && m_selectedSidebar->is(SidebarItem::library);
    place.tab = onLibrary ? m_libraryTab : LibraryTab::allSaves;
    if (onLibrary && m_libraryTab == LibraryTab::collections)
        place.collectionID = m_selectedCollectionID;
    if (m_reference)
        place.reference = m_reference->entry().id;
    return place;
}

void LibraryViewModel::schedulePlaceCheck()
{
    if (!m_appeared || m_placeCheckPending)
        return;
    m_placeCheckPending = true;
    QMetaObject::invokeMethod(this, &LibraryViewModel::settlePlace, Qt::QueuedConnection);
}

// Leaving the place under an open reference page closes that page first, so the history
// records where the user really was (the page with its reference) and then the new place.
void LibraryViewModel::settlePlace()
{
    m_placeCheckPending = false;
    if (!m_appeared)
        return;
    const Place base = currentPlace().withoutReference();
    if (m_observedBase != base) {
        m_observedBase = base;
        if (m_reference && m_referenceBase != base)
            closeReference();
    }
    const Place place = currentPlace();
    if (m_observedPlace == place)
        return;
    m_observedPlace = place;
    m_history->record(place);
    if (const std::optional<QUuid> user = signedInUserID(); user && m_placeMemory)
        m_placeMemory->save(*user, place);
}

void LibraryViewModel::goBack()
{
    if (const std::optional<Place> place = m_history->stepBack())
        restorePlace(*place);
}

void LibraryViewModel::goForward()
{
    if (const std::optional<Place> place = m_history->stepForward())
        restorePlace(*place);
}

void LibraryViewModel::restorePlace(const Place &place)
{
    m_history->startRestoring(place);
    if (place.item && place.item->is(SidebarItem::library)) {
        setLibraryTab(place.tab);
        setSelectedCollectionID(place.collectionID);
    }
    setSelectedSidebar(place.item);
    const auto entry = place.reference ? m_referenceHistory.constFind(*place.reference) : m_referenceHistory.cend();
    if (entry != m_referenceHistory.cend())
        presentReference(*entry, place.withoutReference());
    else
        closeReference();
    finishRestoreLater(place);
}

QCoro::Task<> LibraryViewModel::finishRestoreLater(Place place)
{
    const QPointer<LibraryViewModel> self(this);
    const bool slept = co_await m_clock->sleep(restoreSettleTime);
    if (self && slept)
        self->m_history->finishRestoring(place);
}

// MARK: Reference page

void LibraryViewModel::presentReference(const ReferenceEntry &entry, const Place &base)
{
    m_referenceHistory.insert(entry.id, entry);
    m_referenceBase = base;
    if (m_reference && m_reference->entry().id == entry.id)
        return;
    if (!m_reference)
        m_sidebarBeforeReference = m_isSidebarVisible;
    else
        m_reference->unloadPlayback();
    setIsSidebarVisible(false);
    setReference(new ReferenceStore(entry, m_referenceServices.value_or(ReferenceStore::Services::standard()), this));
}

void LibraryViewModel::closeReference()
{
    if (!m_reference)
        return;
    m_reference->unloadPlayback();
    setReference(nullptr);
    if (m_sidebarBeforeReference)
        setIsSidebarVisible(*m_sidebarBeforeReference);
    m_sidebarBeforeReference.reset();
    m_referenceBase.reset();
    setSelectedSampleID(std::nullopt);
    setSelectedBookmarkedID(std::nullopt);
}

void LibraryViewModel::leaveReference()
{
    if (!m_history->canGoBack())
        closeReference();
    else
        goBack();
}

void LibraryViewModel::setReference(ReferenceStore *store)
{
    if (m_reference == store)
        return;
    if (m_reference)
        m_reference->deleteLater();
    m_reference = store;
    if (store)
        connect(store, &ReferenceStore::detailChanged, this, &LibraryViewModel::notifyPage);
    Q_EMIT referenceChanged();
    notifyPage();
    schedulePlaceCheck();
}
