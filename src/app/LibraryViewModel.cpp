#include "LibraryViewModel.h"

#include "ProfileRegenerator.h"

#include "AlertPresenter.h"
#include "AuthManager.h"
#include "CloudSyncService.h"
#include "CollectionService.h"
#include "DiscoverStore.h"
#include "FirstSessionJourney.h"
#include "JudgmentStore.h"
#include "LibraryNotifications.h"
#include "LibraryService.h"
#include "LibraryStore.h"
#include "MacPushService.h"
#include "NotificationCenter.h"
#include "PortfolioService.h"
#include "ReferenceStore.h"
#include "SavedSamplesService.h"
#include "SoftwareUpdater.h"
#include "UuidText.h"

#include <QMetaEnum>

namespace {

QString idText(const std::optional<QUuid> &id)
{
    return id ? UuidText::upper(*id) : QString();
}

std::optional<QUuid> idFromText(const QString &text)
{
    return UuidText::parse(text);
}

} // namespace

LibraryViewModel::LibraryViewModel(QObject *parent)
    : LibraryWindowBindings(parent)
    , m_notifications(NotificationCenter::defaultCenter())
    , m_clock(Clock::system())
    , m_judgmentStore(new JudgmentStore(this))
    , m_discoverStore(new DiscoverStore(this))
    , m_profilePage(new ProfilePageStore(this))
    , m_alerts(new AlertPresenter(this))
    , m_history(new LibraryHistory(this))
    , m_rail(new LibraryRail(this))
    , m_titleBand(new LibraryTitleBandState(this))
    , m_drop(new LibraryDrop(this))
{
    connect(m_judgmentStore, &JudgmentStore::isWorkspaceOpenChanged, this, [this] {
        if (m_appeared)
            syncSidebarWithWorkspace(m_judgmentStore->isWorkspaceOpen());
    });
    observeChrome();
    connect(this, &LibraryViewModel::environmentChanged, this, &LibraryViewModel::handProfilePageStores);
}

void LibraryViewModel::handProfilePageStores()
{
    m_profilePage->setLibraryStore(m_libraryStore);
    m_profilePage->setCloudSync(m_cloudSync);
    m_profilePage->setAuthManager(m_judgmentAuth);
    m_profilePage->setSavedSamplesService(m_savedSamplesService);
    m_profilePage->setLibraryService(m_libraryService);
    m_profilePage->setMcpStatus(m_mcpStatus);
    if (m_captureManager) {
        m_profilePage->setSignalSources(m_captureManager->profileRegenerator()->signalSources());
        m_profilePage->setSkillExport(m_captureManager->skillExport);
    }
}

LibraryViewModel::~LibraryViewModel()
{
    m_collectionTask.cancel();
    m_startupTask.cancel();
}

void LibraryViewModel::setNotificationCenter(NotificationCenter *center)
{
    m_notifications = center ? center : NotificationCenter::defaultCenter();
}

void LibraryViewModel::setClock(Clock *clock)
{
    m_clock = clock ? clock : Clock::system();
}

// MARK: Environment

void LibraryViewModel::setPushService(MacPushService *service)
{
    if (m_pushService == service)
        return;
    m_pushService = service;
    Q_EMIT environmentChanged();
}

void LibraryViewModel::setFirstSessionJourney(FirstSessionJourney *journey)
{
    if (m_firstSessionJourney == journey)
        return;
    if (m_firstSessionJourney)
        m_firstSessionJourney->disconnect(this);
    m_firstSessionJourney = journey;
    if (journey)
        connect(journey, &FirstSessionJourney::progressChanged, this, &LibraryViewModel::firstSessionStageChanged);
    firstSessionStageChanged();
    Q_EMIT environmentChanged();
    notifyPage();
}

void LibraryViewModel::setJudgmentAuth(AuthManager *auth)
{
    if (m_judgmentAuth == auth)
        return;
    if (m_judgmentAuth)
        m_judgmentAuth->disconnect(this);
    m_judgmentAuth = auth;
    if (auth)
        connect(auth, &AuthManager::currentUserChanged, this, &LibraryViewModel::restartAccountTasks);
    restartAccountTasks();
    Q_EMIT environmentChanged();
}

void LibraryViewModel::setSoftwareUpdater(SoftwareUpdater *updater)
{
    if (m_softwareUpdater == updater)
        return;
    if (m_softwareUpdater)
        m_softwareUpdater->disconnect(this);
    m_softwareUpdater = updater;
    if (updater) {
        connect(updater, &SoftwareUpdater::updateAvailableChanged, this, &LibraryViewModel::chromeChanged);
        connect(updater, &SoftwareUpdater::latestVersionChanged, this, &LibraryViewModel::chromeChanged);
        connect(updater, &SoftwareUpdater::adminSimulateUpdateChanged, this, &LibraryViewModel::chromeChanged);
    }
    Q_EMIT environmentChanged();
}

void LibraryViewModel::setLibraryStore(LibraryStore *store)
{
    if (m_libraryStore == store)
        return;
    if (m_libraryStore)
        m_libraryStore->disconnect(this);
    m_libraryStore = store;
    if (store)
        connect(store, &LibraryStore::projectsChanged, this, &LibraryViewModel::notifyPage);
    Q_EMIT environmentChanged();
    notifyPage();
}

void LibraryViewModel::setSavedSamplesService(SavedSamplesService *service)
{
    if (m_savedSamplesService == service)
        return;
    m_savedSamplesService = service;
    Q_EMIT environmentChanged();
}

void LibraryViewModel::setCloudSync(CloudSyncService *service)
{
    if (m_cloudSync == service)
        return;
    if (m_cloudSync)
        m_cloudSync->disconnect(this);
    m_cloudSync = service;
    if (service) {
        connect(service, &CloudSyncService::syncUIStateChanged, this, &LibraryViewModel::statusBannerChanged);
        connect(service, &CloudSyncService::isNetworkReachableChanged, this, &LibraryViewModel::statusBannerChanged);
    }
    Q_EMIT environmentChanged();
    Q_EMIT statusBannerChanged();
}

void LibraryViewModel::setCaptureManager(CaptureManager *manager)
{
    if (m_captureManager == manager)
        return;
    if (m_captureManager)
        m_captureManager->disconnect(this);
    m_captureManager = manager;
    if (manager) {
        connect(manager, &CaptureManager::stateChanged, this, &LibraryViewModel::captureStateChanged);
        connect(manager, &CaptureManager::stateChanged, this, &LibraryViewModel::chromeChanged);
        connect(manager, &CaptureManager::isSavingCaptureChanged, this, &LibraryViewModel::chromeChanged);
    }
    Q_EMIT environmentChanged();
}

void LibraryViewModel::setPlaceMemory(LibraryPlaceMemory *memory)
{
    if (m_placeMemory == memory)
        return;
    m_placeMemory = memory;
    Q_EMIT environmentChanged();
}

void LibraryViewModel::setLibraryService(LibraryService *service)
{
    if (m_libraryService == service)
        return;
    m_libraryService = service;
    Q_EMIT environmentChanged();
}

void LibraryViewModel::setPortfolioService(PortfolioService *service)
{
    if (m_portfolioService == service)
        return;
    m_portfolioService = service;
    Q_EMIT environmentChanged();
}

void LibraryViewModel::setCollectionService(CollectionService *service)
{
    if (m_collectionService == service)
        return;
    m_collectionService = service;
    Q_EMIT environmentChanged();
}

// MARK: Navigation state

void LibraryViewModel::setSelectedSidebar(const std::optional<SidebarItem> &item)
{
    if (m_selectedSidebar == item)
        return;
    const std::optional<SidebarItem> old = m_selectedSidebar;
    m_selectedSidebar = item;
    Q_EMIT selectedSidebarChanged();
    notifyPage();
    schedulePlaceCheck();
    if (m_appeared)
        selectedSidebarChangedFrom(old);
}

QVariant LibraryViewModel::selectedSidebarValue() const
{
    return m_selectedSidebar ? QVariant::fromValue(*m_selectedSidebar) : QVariant();
}

QString LibraryViewModel::selectedCaseName() const
{
    if (!m_selectedSidebar)
        return {};
    return QString::fromLatin1(QMetaEnum::fromType<SidebarItem::Case>().valueToKey(m_selectedSidebar->itemCase()));
}

void LibraryViewModel::select(SidebarItem::Case itemCase)
{
    // Asking for the page that lies under the open reference page shows that page.
    if (m_reference && m_selectedSidebar == SidebarItem(itemCase))
        closeReference();
    setSelectedSidebar(SidebarItem(itemCase));
}

void LibraryViewModel::selectCase(const QString &caseName)
{
    bool known = false;
    const int value = QMetaEnum::fromType<SidebarItem::Case>().keyToValue(caseName.toLatin1().constData(), &known);
    const auto itemCase = SidebarItem::Case(value);
    const bool needsPayload = itemCase == SidebarItem::category || itemCase == SidebarItem::customCategory
                              || itemCase == SidebarItem::project;
    if (known && !needsPayload)
        select(itemCase);
}

void LibraryViewModel::selectCategory(const QString &displayName)
{
    if (const auto category = SampleCategory::fromRawValue(displayName))
        setSelectedSidebar(SidebarItem::forCategory(*category));
}

void LibraryViewModel::selectCustomCategory(const QString &name)
{
    setSelectedSidebar(SidebarItem::forCustomCategory(name));
}

void LibraryViewModel::selectProject(const QString &projectID)
{
    if (const auto id = idFromText(projectID))
        setSelectedSidebar(SidebarItem::forProject(*id));
}

void LibraryViewModel::clearSelection()
{
    setSelectedSidebar(std::nullopt);
}

bool LibraryViewModel::isSelected(SidebarItem::Case itemCase) const
{
    return m_selectedSidebar && m_selectedSidebar->is(itemCase);
}

void LibraryViewModel::setLibraryTab(LibraryTab::Value tab)
{
    if (!assign(m_libraryTab, tab, &LibraryViewModel::libraryTabChanged))
        return;
    notifyPage();
    schedulePlaceCheck();
    if (m_appeared)
        libraryTabChangedTo(tab);
}

void LibraryViewModel::setSettingsPage(const QString &page)
{
    if (assign(m_settingsPage, page, &LibraryViewModel::settingsPageChanged))
        notifyPage();
}

void LibraryViewModel::setSelectedCategoryFilter(const std::optional<QString> &filter)
{
    assign(m_selectedCategoryFilter, filter, &LibraryViewModel::selectedCategoryFilterChanged);
}

QVariant LibraryViewModel::selectedCategoryFilterValue() const
{
    return m_selectedCategoryFilter ? QVariant(*m_selectedCategoryFilter) : QVariant();
}

void LibraryViewModel::setSelectedCategoryFilterValue(const QVariant &filter)
{
    const bool none = !filter.isValid() || filter.isNull();
    setSelectedCategoryFilter(none ? std::nullopt : std::optional<QString>(filter.toString()));
}

void LibraryViewModel::setSelectedSampleID(const std::optional<QUuid> &id)
{
    if (!assign(m_selectedSampleID, id, &LibraryViewModel::selectedSampleIDChanged))
        return;
    notifyPage();
    openSelectedSample();
}

void LibraryViewModel::setSelectedBookmarkedID(const std::optional<QUuid> &id)
{
    if (!assign(m_selectedBookmarkedID, id, &LibraryViewModel::selectedBookmarkedIDChanged))
        return;
    notifyPage();
    openSelectedBookmark();
}

void LibraryViewModel::setSelectedPortfolioID(const std::optional<QUuid> &id)
{
    if (assign(m_selectedPortfolioID, id, &LibraryViewModel::selectedPortfolioIDChanged))
        notifyPage();
}

void LibraryViewModel::setSelectedPortfolioProjectID(const std::optional<QUuid> &id)
{
    if (assign(m_selectedPortfolioProjectID, id, &LibraryViewModel::selectedPortfolioProjectIDChanged))
        notifyPage();
}

void LibraryViewModel::setSelectedCollectionID(const std::optional<QUuid> &id)
{
    if (!assign(m_selectedCollectionID, id, &LibraryViewModel::selectedCollectionIDChanged))
        return;
    Q_EMIT selectedCollectionChanged(); // whether the record counts as loaded
    notifyPage();
    schedulePlaceCheck();
    restartCollectionTask();
}

QString LibraryViewModel::selectedSampleIDText() const { return idText(m_selectedSampleID); }
void LibraryViewModel::setSelectedSampleIDText(const QString &id) { setSelectedSampleID(idFromText(id)); }
QString LibraryViewModel::selectedBookmarkedIDText() const { return idText(m_selectedBookmarkedID); }
void LibraryViewModel::setSelectedBookmarkedIDText(const QString &id) { setSelectedBookmarkedID(idFromText(id)); }
QString LibraryViewModel::selectedPortfolioIDText() const { return idText(m_selectedPortfolioID); }
void LibraryViewModel::setSelectedPortfolioIDText(const QString &id) { setSelectedPortfolioID(idFromText(id)); }
QString LibraryViewModel::selectedPortfolioProjectIDText() const { return idText(m_selectedPortfolioProjectID); }
void LibraryViewModel::setSelectedPortfolioProjectIDText(const QString &id) { setSelectedPortfolioProjectID(idFromText(id)); }
QString LibraryViewModel::selectedCollectionIDText() const { return idText(m_selectedCollectionID); }
void LibraryViewModel::setSelectedCollectionIDText(const QString &id) { setSelectedCollectionID(idFromText(id)); }

void LibraryViewModel::setSelectedCollection(const std::optional<Collection> &collection)
{
    const bool same = m_selectedCollection.has_value() == collection.has_value()
                      && (!collection || (m_selectedCollection->id == collection->id
                                          && m_selectedCollection->name == collection->name));
    m_selectedCollection = collection;
    if (same)
        return;
    Q_EMIT selectedCollectionChanged();
    notifyPage();
}

bool LibraryViewModel::isCollectionLoaded() const
{
    return m_selectedCollection && m_selectedCollectionID && m_selectedCollection->id == *m_selectedCollectionID;
}

QString LibraryViewModel::selectedCollectionName() const
{
    return isCollectionLoaded() ? m_selectedCollection->name : QString();
}

// MARK: Library display

void LibraryViewModel::setSearchText(const QString &text)
{
    if (assign(m_searchText, text, &LibraryViewModel::searchTextChanged) && isCollectionLoaded())
        notifyPage(); // the collection page's search query
}

void LibraryViewModel::setViewMode(ViewMode::Value mode)
{
    assign(m_viewMode, mode, &LibraryViewModel::viewModeChanged);
}

void LibraryViewModel::setSortOrder(SortOrder::Value order)
{
    assign(m_sortOrder, order, &LibraryViewModel::sortOrderChanged);
}

QStringList LibraryViewModel::sortOptions() const
{
    QStringList labels;
    for (const SortOrder::Value order : SortOrder::allCases())
        labels.append(SortOrder::rawValue(order));
    return labels;
}

void LibraryViewModel::setSortOrderLabel(const QString &label)
{
    if (const auto order = SortOrder::fromRawValue(label))
        setSortOrder(*order);
}

void LibraryViewModel::setIsSidebarVisible(bool visible)
{
    assign(m_isSidebarVisible, visible, &LibraryViewModel::isSidebarVisibleChanged);
}

// MARK: Sheets, dialogs and pointer state

void LibraryViewModel::setIsCreatingCollection(bool creating)
{
    assign(m_isCreatingCollection, creating, &LibraryViewModel::isCreatingCollectionChanged);
}

void LibraryViewModel::setIsCreatingProject(bool creating)
{
    assign(m_isCreatingProject, creating, &LibraryViewModel::isCreatingProjectChanged);
}

void LibraryViewModel::setConfirmDiscardUpload(bool confirm)
{
    if (assign(m_confirmDiscardUpload, confirm, &LibraryViewModel::confirmDiscardUploadChanged) && confirm)
        askToLeaveUpload();
}

void LibraryViewModel::setIsSearchFocused(bool focused)
{
    assign(m_isSearchFocused, focused, &LibraryViewModel::isSearchFocusedChanged);
}

void LibraryViewModel::collectionCreated()
{
    m_notifications->post(LibraryNotifications::libraryCollectionsDidChange);
}

void LibraryViewModel::projectCreated()
{
    m_notifications->post(LibraryNotifications::libraryProjectsDidChange);
}

void LibraryViewModel::portfolioCategoryUpdated()
{
    m_notifications->post(LibraryNotifications::libraryProjectsDidChange);
}

void LibraryViewModel::uploadToNewCollection(const Collection &collection)
{
    setSelectedCollection(collection);
    setSelectedCollectionID(collection.id);
    if (m_captureManager)
        m_captureManager->prepareNewUpload(collection.id, std::nullopt);
    select(SidebarItem::upload);
}

// MARK: Status banner

LibraryViewModel::StatusBanner LibraryViewModel::statusBanner() const
{
    if (!m_cloudSync)
        return NoBanner;
    if (m_cloudSync->syncUIState().kind == CloudSyncUIState::error)
        return SyncErrorBanner;
    return m_cloudSync->isNetworkReachable() ? NoBanner : OfflineBanner;
}

bool LibraryViewModel::isSyncing() const
{
    return m_cloudSync && m_cloudSync->isSyncing();
}

void LibraryViewModel::retrySync()
{
    if (m_cloudSync)
        m_cloudSync->refresh(true);
}
