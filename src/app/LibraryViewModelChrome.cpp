// The main window's chrome: what the rail and the title band read changes with the window's
// state (LibraryRail, LibraryTitleBandState); the library tools, the columns' widths and
// detail panel, and Escape.

#include "LibraryViewModel.h"

#include "InboxStore.h"
#include "JudgmentStore.h"
#include "ReferenceStore.h"
#include "ScreenRecorder.h"

#include <QTimer>

void LibraryViewModel::observeChrome()
{
    using Change = void (LibraryViewModel::*)();
    for (Change signal : std::initializer_list<Change>{
             &LibraryViewModel::selectedSidebarChanged, &LibraryViewModel::libraryTabChanged,
             &LibraryViewModel::referenceChanged, &LibraryViewModel::isSidebarVisibleChanged,
             &LibraryViewModel::selectedCollectionIDChanged, &LibraryViewModel::selectedPortfolioIDChanged,
             &LibraryViewModel::selectedPortfolioProjectIDChanged, &LibraryViewModel::environmentChanged,
             &LibraryViewModel::pageChanged}) {
        connect(this, signal, this, &LibraryViewModel::chromeChanged);
    }
    connect(m_judgmentStore, &JudgmentStore::isWorkspaceOpenChanged, this, &LibraryViewModel::chromeChanged);
    connect(m_judgmentStore, &JudgmentStore::isWorkingChanged, this, &LibraryViewModel::chromeChanged);
    connect(&InboxStore::shared(), &InboxStore::unreadCountChanged, this, &LibraryViewModel::chromeChanged);
}

void LibraryViewModel::setMcpStatus(MCPStatusService *service)
{
    if (m_mcpStatus == service)
        return;
    if (m_mcpStatus)
        m_mcpStatus->disconnect(this);
    m_mcpStatus = service;
    if (service)
        connect(service, &MCPStatusService::statusChanged, this, &LibraryViewModel::chromeChanged);
    Q_EMIT environmentChanged();
}

// MARK: Library tools

void LibraryViewModel::toggleViewMode()
{
    setViewMode(m_viewMode == ViewMode::list ? ViewMode::grid : ViewMode::list);
}

std::optional<PortfolioProject> LibraryViewModel::selectedPortfolioProject() const
{
    if (!m_selectedPortfolioProjectID)
        return std::nullopt;
    for (const PortfolioProject &project : m_portfolioProjects) {
        if (project.id == *m_selectedPortfolioProjectID)
            return project;
    }
    return std::nullopt;
}

void LibraryViewModel::openRecorderFromSidebar()
{
    ScreenRecorder::shared().open(QStringLiteral("sidebar"));
}

void LibraryViewModel::focusLibrarySearch()
{
    if (!isSelected(SidebarItem::library)) {
        select(SidebarItem::library);
        setLibraryTab(LibraryTab::allSaves);
    }
    // The field exists once the library page is drawn.
    QTimer::singleShot(0, this, [this] { setIsSearchFocused(true); });
}

void LibraryViewModel::closeSettings()
{
    if (m_history->canGoBack())
        goBack();
    else
        select(SidebarItem::myVorla);
}

// MARK: Columns

qreal LibraryViewModel::sidebarColumnWidth() const
{
    return m_isSidebarVisible || isSelected(SidebarItem::settings) ? sidebarWidth : 0;
}

bool LibraryViewModel::captureIdle() const
{
    return !m_captureManager || m_captureManager->state() == CaptureManager::CaptureState::idle;
}

bool LibraryViewModel::isDetailPresented() const
{
    if (isFullPage() || m_reference || !m_selectedPortfolioID)
        return false;
    return !(isSelected(SidebarItem::library) && m_libraryTab == LibraryTab::collections);
}

void LibraryViewModel::setIsDetailPresented(bool presented)
{
    if (!presented)
        clearDetailSelection();
}

// MARK: Escape

void LibraryViewModel::handleReferenceEscape()
{
    if (!m_reference)
        return;
    // The page's expanded image, pin mode and open note close first, one per press.
    ReferenceStore *store = m_reference;
    if (store->layout()->isExpanded()) {
        store->layout()->setIsExpanded(false);
    } else if (store->layout()->isPlacingPin()) {
        store->layout()->setIsPlacingPin(false);
    } else if (store->noteFocus()->hasActiveNote()) {
        store->dismissNote();
    } else {
        leaveReference();
    }
}

bool LibraryViewModel::handleEscape()
{
    if (m_reference) {
        handleReferenceEscape();
        return true;
    }
    if (isDetailPresented()) {
        clearDetailSelection();
        return true;
    }
    return false;
}
