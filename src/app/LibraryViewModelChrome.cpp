// The main window's chrome: the navigation rail, the title band's controls and search, and
// the columns' widths and detail panel, all read from the window's state.

#include "LibraryViewModel.h"

#include "AuthManager.h"
#include "InboxStore.h"
#include "JudgmentStore.h"
#include "ReferenceStore.h"
#include "ScreenRecorder.h"
#include "SoftwareUpdater.h"
#include "ToolbarLayout.h"

#include <QTimer>

void LibraryViewModel::observeChrome()
{
    for (auto signal : {&LibraryViewModel::selectedSidebarChanged, &LibraryViewModel::libraryTabChanged,
                        &LibraryViewModel::referenceChanged, &LibraryViewModel::isSidebarVisibleChanged,
                        &LibraryViewModel::selectedCollectionIDChanged, &LibraryViewModel::selectedPortfolioIDChanged,
                        &LibraryViewModel::selectedPortfolioProjectIDChanged,
                        &LibraryViewModel::environmentChanged, &LibraryViewModel::pageChanged}) {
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

// MARK: Rail

QString LibraryViewModel::railHighlight() const
{
    return ToolbarLayout::railHighlight(m_selectedSidebar);
}

QString LibraryViewModel::aiToolsRailText() const
{
    return ToolbarLayout::aiToolsRailText(m_mcpStatus ? m_mcpStatus->statusKind() : MCPStatusService::StatusKind::Unknown);
}

bool LibraryViewModel::aiToolsBadge() const
{
    return ToolbarLayout::aiToolsBadge(m_mcpStatus ? m_mcpStatus->statusKind() : MCPStatusService::StatusKind::Unknown);
}

QString LibraryViewModel::notificationsRailText() const
{
    return ToolbarLayout::notificationsRailText(InboxStore::shared().unreadCount());
}

bool LibraryViewModel::notificationsBadge() const
{
    return ToolbarLayout::notificationsBadge(InboxStore::shared().unreadCount());
}

QString LibraryViewModel::updateButtonVersion() const
{
    if (!m_softwareUpdater)
        return {};
    return ToolbarLayout::updateButtonVersion(m_softwareUpdater->adminSimulateUpdate(),
                                              m_softwareUpdater->updateAvailable(), m_softwareUpdater->latestVersion())
        .value_or(QString());
}

void LibraryViewModel::checkForUpdatesFromRail()
{
    if (m_softwareUpdater)
        m_softwareUpdater->checkForUpdates();
}

void LibraryViewModel::openSettingsFromMenu()
{
    setShowAccountMenu(false);
    select(SidebarItem::settings);
}

void LibraryViewModel::signOut()
{
    if (m_judgmentAuth)
        m_judgmentAuth->signOut();
}

// MARK: Title band

void LibraryViewModel::backShortcut()
{
    if (m_reference) {
        leaveReference();
    } else if (isJudgmentWorkspaceOpen()) {
        if (!m_judgmentStore->isWorking())
            m_judgmentStore->closeWorkspace();
    } else if (isSelected(SidebarItem::upload)) {
        if (uploadBackEnabled())
            requestLeaveUpload();
    } else if (showsHistoryArrows()) {
        goBack();
    }
}

void LibraryViewModel::forwardShortcut()
{
    if (showsHistoryArrows())
        goForward();
}

bool LibraryViewModel::isJudgmentWorkspaceOpen() const
{
    return isSelected(SidebarItem::judgment) && m_judgmentStore->isWorkspaceOpen();
}

bool LibraryViewModel::isFocusedTask() const
{
    return !m_reference.isNull() || isSelected(SidebarItem::upload) || isJudgmentWorkspaceOpen();
}

QString LibraryViewModel::pageIcon() const
{
    return ToolbarLayout::pageIcon(m_selectedSidebar, m_libraryTab);
}

QString LibraryViewModel::searchPlaceholder() const
{
    return ToolbarLayout::searchPlaceholder(m_selectedSidebar, m_libraryTab, m_selectedCollectionID.has_value(),
                                            m_selectedPortfolioProjectID.has_value());
}

QString LibraryViewModel::leadingGroupName() const
{
    switch (ToolbarLayout::leadingGroup(!m_reference.isNull(), m_selectedSidebar)) {
    case ToolbarLayout::LeadingGroup::referenceBack:
        return QStringLiteral("referenceBack");
    case ToolbarLayout::LeadingGroup::nothing:
        return QStringLiteral("nothing");
    case ToolbarLayout::LeadingGroup::titleRow:
        break;
    }
    return QStringLiteral("titleRow");
}

qreal LibraryViewModel::leadingInsetValue() const
{
    return ToolbarLayout::leadingInset(!m_reference.isNull(), m_selectedSidebar, isFocusedTask(), m_isSidebarVisible).value_or(-1);
}

QString LibraryViewModel::titleLeadName() const
{
    switch (ToolbarLayout::titleLead(m_selectedSidebar, isJudgmentWorkspaceOpen())) {
    case ToolbarLayout::TitleLead::judgmentReturn:
        return QStringLiteral("judgmentReturn");
    case ToolbarLayout::TitleLead::uploadBack:
        return QStringLiteral("uploadBack");
    case ToolbarLayout::TitleLead::glyph:
        break;
    }
    return QStringLiteral("glyph");
}

bool LibraryViewModel::showsHistoryArrows() const
{
    return !isSelected(SidebarItem::settings) && !isFocusedTask();
}

bool LibraryViewModel::showsSidebarToggle() const
{
    return !isSelected(SidebarItem::settings);
}

qreal LibraryViewModel::sidebarToggleX() const
{
    return ToolbarLayout::sidebarToggleX(isFocusedTask());
}

QString LibraryViewModel::sidebarToggleHelp() const
{
    return ToolbarLayout::sidebarToggleHelp(m_isSidebarVisible);
}

QString LibraryViewModel::newItemName() const
{
    if (!showsSearch())
        return {};
    switch (ToolbarLayout::newItem(m_selectedSidebar, m_libraryTab, m_selectedCollectionID.has_value(),
                                   m_selectedPortfolioProjectID.has_value())) {
    case ToolbarLayout::NewItem::collection:
        return QStringLiteral("collection");
    case ToolbarLayout::NewItem::project:
        return QStringLiteral("project");
    case ToolbarLayout::NewItem::none:
        break;
    }
    return {};
}

bool LibraryViewModel::showsViewTools() const
{
    return showsSearch() && ToolbarLayout::showsViewTools(m_selectedSidebar, m_libraryTab);
}

bool LibraryViewModel::showsSearch() const
{
    return !m_reference && !isFullPage();
}

bool LibraryViewModel::showsUploadButton() const
{
    return !m_reference && !isSelected(SidebarItem::upload);
}

QString LibraryViewModel::uploadButtonTitle() const
{
    return captureIdle() ? QStringLiteral("Upload") : QStringLiteral("Continue upload");
}

bool LibraryViewModel::uploadBackEnabled() const
{
    return !m_captureManager || !m_captureManager->isSavingCapture();
}

qreal LibraryViewModel::referenceTitleWidthValue() const
{
    return ToolbarLayout::referenceTitleWidth(m_bandWidth, m_referenceLeadingExtent, m_referenceActionsWidth).value_or(0);
}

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

void LibraryViewModel::uploadButtonAction()
{
    if (m_captureManager && captureIdle()) {
        m_captureManager->setPreselectedCategoryName(m_selectedCategoryFilter);
        m_captureManager->prepareNewUpload(m_selectedCollectionID, selectedPortfolioProject());
    }
    select(SidebarItem::upload);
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
    if (!m_backStack.isEmpty())
        goBack();
    else
        select(SidebarItem::myVorla);
}

// MARK: Columns

qreal LibraryViewModel::sidebarColumnWidth() const
{
    return m_isSidebarVisible || isSelected(SidebarItem::settings) ? sidebarWidth : 0;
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
    // The page's expanded image, pin mode and open note, when the page has them.
    ReferenceStore *store = m_reference;
    if (store->property("isExpanded").toBool()) {
        store->setProperty("isExpanded", false);
    } else if (store->property("isPlacingPin").toBool()) {
        store->setProperty("isPlacingPin", false);
    } else if (store->property("hasActiveNote").toBool()) {
        QMetaObject::invokeMethod(store, "dismissNote");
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
