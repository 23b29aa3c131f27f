#pragma once

#include "AlertPresenter.h"
#include "AuthManager.h"
#include "CancelToken.h"
#include "CaptureManager.h"
#include "CloudSyncService.h"
#include "Collection.h"
#include "CollectionService.h"
#include "DiscoverStore.h"
#include "FirstSessionJourney.h"
#include "JudgmentStore.h"
#include "LibraryDrop.h"
#include "LibraryHistory.h"
#include "LibraryPlaceMemory.h"
#include "LibraryRail.h"
#include "LibraryService.h"
#include "LibraryStore.h"
#include "LibraryTab.h"
#include "LibraryTitleBandState.h"
#include "LibraryWindowBindings.h"
#include "MCPStatusService.h"
#include "MacPushService.h"
#include "PageContent.h"
#include "Place.h"
#include "RateStore.h"
#include "PortfolioProject.h"
#include "PortfolioService.h"
#include "ProfilePageStore.h"
#include "ReferenceEntry.h"
#include "ReferenceStore.h"
#include "SavedSamplesService.h"
#include "SidebarItem.h"
#include "SoftwareUpdater.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QUrl>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariant>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

class Clock;
class NotificationCenter;
struct LibraryNavigationRequest;

// The state of one main ("library") window: where it is, what is selected, what it has
// loaded, its back and forward history, and its reactions to in-process notifications. The
// window's view creates one, hands it the application's stores and calls appear(); closing
// the window destroys it, so a reopened window starts fresh.
//
// The page area shows `pageContent`, the title band and window title follow `pageTitle` and
// the open reference page. The library pane, the sidebar and the creation sheets hold it as
// their LibraryWindowBindings. Everything runs on the GUI thread.
class LibraryViewModel : public LibraryWindowBindings
{
    Q_OBJECT
    QML_ELEMENT

    // The application's stores, set once by the window before appear().
    Q_PROPERTY(MacPushService *pushService READ pushService WRITE setPushService NOTIFY environmentChanged)
    Q_PROPERTY(FirstSessionJourney *firstSessionJourney READ firstSessionJourney WRITE setFirstSessionJourney NOTIFY environmentChanged)
    Q_PROPERTY(AuthManager *judgmentAuth READ judgmentAuth WRITE setJudgmentAuth NOTIFY environmentChanged)
    Q_PROPERTY(SoftwareUpdater *softwareUpdater READ softwareUpdater WRITE setSoftwareUpdater NOTIFY environmentChanged)
    Q_PROPERTY(LibraryStore *libraryStore READ libraryStore WRITE setLibraryStore NOTIFY environmentChanged)
    Q_PROPERTY(SavedSamplesService *savedSamplesService READ savedSamplesService WRITE setSavedSamplesService NOTIFY environmentChanged)
    Q_PROPERTY(CloudSyncService *cloudSync READ cloudSync WRITE setCloudSync NOTIFY environmentChanged)
    Q_PROPERTY(CaptureManager *captureManager READ captureManager WRITE setCaptureManager NOTIFY environmentChanged)
    Q_PROPERTY(LibraryService *libraryService READ libraryService WRITE setLibraryService NOTIFY environmentChanged)
    Q_PROPERTY(PortfolioService *portfolioService READ portfolioService WRITE setPortfolioService NOTIFY environmentChanged)
    Q_PROPERTY(CollectionService *collectionService READ collectionService WRITE setCollectionService NOTIFY environmentChanged)
    Q_PROPERTY(MCPStatusService *mcpStatus READ mcpStatus WRITE setMcpStatus NOTIFY environmentChanged)
    // Where the window's place is kept across launches; the window opens there.
    Q_PROPERTY(LibraryPlaceMemory *placeMemory READ placeMemory WRITE setPlaceMemory NOTIFY environmentChanged)

    // The window's own stores.
    Q_PROPERTY(JudgmentStore *judgmentStore READ judgmentStore CONSTANT)
    // The rate page's state; it outlives the page so that commits and undos finish.
    Q_PROPERTY(RateStore *rateStore READ rateStore CONSTANT)
    Q_PROPERTY(DiscoverStore *discoverStore READ discoverStore CONSTANT)
    Q_PROPERTY(ProfilePageStore *profilePage READ profilePage CONSTANT)
    Q_PROPERTY(AlertPresenter *alerts READ alerts CONSTANT)

    // Navigation. The selection is a sidebarItem, or undefined when nothing is selected; its
    // case's name ("discover", "library", …; empty for none) is what QML compares and selects.
    Q_PROPERTY(QVariant selectedSidebar READ selectedSidebarValue NOTIFY selectedSidebarChanged)
    Q_PROPERTY(QString selectedCaseName READ selectedCaseName NOTIFY selectedSidebarChanged)
    Q_PROPERTY(LibraryTab::Value libraryTab READ libraryTab WRITE setLibraryTab NOTIFY libraryTabChanged)
    Q_PROPERTY(QString settingsPage READ settingsPage WRITE setSettingsPage NOTIFY settingsPageChanged)
    // Ids as upper-case text; empty for none.
    Q_PROPERTY(QString selectedCollectionID READ selectedCollectionIDText WRITE setSelectedCollectionIDText NOTIFY selectedCollectionIDChanged)
    Q_PROPERTY(QString selectedSampleID READ selectedSampleIDText WRITE setSelectedSampleIDText NOTIFY selectedSampleIDChanged)
    Q_PROPERTY(QString selectedBookmarkedID READ selectedBookmarkedIDText WRITE setSelectedBookmarkedIDText NOTIFY selectedBookmarkedIDChanged)
    Q_PROPERTY(QString selectedPortfolioID READ selectedPortfolioIDText WRITE setSelectedPortfolioIDText NOTIFY selectedPortfolioIDChanged)
    Q_PROPERTY(QString selectedPortfolioProjectID READ selectedPortfolioProjectIDText WRITE setSelectedPortfolioProjectIDText NOTIFY selectedPortfolioProjectIDChanged)
    // A category name, or undefined for no filter.
    Q_PROPERTY(QVariant selectedCategoryFilter READ selectedCategoryFilterValue WRITE setSelectedCategoryFilterValue NOTIFY selectedCategoryFilterChanged)
    Q_PROPERTY(bool isCollectionLoaded READ isCollectionLoaded NOTIFY selectedCollectionChanged)
    Q_PROPERTY(QString selectedCollectionName READ selectedCollectionName NOTIFY selectedCollectionChanged)

    // Library display.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(ViewMode::Value viewMode READ viewMode WRITE setViewMode NOTIFY viewModeChanged)
    // For QML, which cannot read ViewMode's lower-case values.
    Q_PROPERTY(bool isListMode READ isListMode NOTIFY viewModeChanged)
    Q_PROPERTY(SortOrder::Value sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(QString sortOrderLabel READ sortOrderLabel NOTIFY sortOrderChanged)
    Q_PROPERTY(bool isSidebarVisible READ isSidebarVisible WRITE setIsSidebarVisible NOTIFY isSidebarVisibleChanged)

    // Loads.
    Q_PROPERTY(bool isLoadingPortfolio READ isLoadingPortfolio NOTIFY portfolioChanged)
    Q_PROPERTY(QString portfolioError READ portfolioErrorText NOTIFY portfolioChanged)
    // The projects with their items, for the library pane (a QList<PortfolioProject>).
    Q_PROPERTY(QVariant portfolioProjects READ portfolioProjectsValue NOTIFY portfolioChanged)
    Q_PROPERTY(int portfolioProjectCount READ portfolioProjectCount NOTIFY portfolioChanged)
    Q_PROPERTY(QString collectionError READ collectionErrorText NOTIFY collectionErrorChanged)

    // Sheets, dialogs and pointer state of the window.
    Q_PROPERTY(bool isCreatingCollection READ isCreatingCollection WRITE setIsCreatingCollection NOTIFY isCreatingCollectionChanged)
    Q_PROPERTY(bool isCreatingProject READ isCreatingProject WRITE setIsCreatingProject NOTIFY isCreatingProjectChanged)
    Q_PROPERTY(bool confirmDiscardUpload READ confirmDiscardUpload WRITE setConfirmDiscardUpload NOTIFY confirmDiscardUploadChanged)
    Q_PROPERTY(bool isSearchFocused READ isSearchFocused WRITE setIsSearchFocused NOTIFY isSearchFocusedChanged)

    // What the window shows.
    Q_PROPERTY(bool isFullPage READ isFullPage NOTIFY pageChanged)
    Q_PROPERTY(PageContent pageContent READ pageContent NOTIFY pageChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageChanged)
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY pageChanged)
    Q_PROPERTY(CollectionPane collectionPane READ collectionPane NOTIFY pageChanged)
    Q_PROPERTY(ReferenceStore *reference READ reference NOTIFY referenceChanged)
    Q_PROPERTY(StatusBanner statusBanner READ statusBanner NOTIFY statusBannerChanged)
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY statusBannerChanged)

    // The parts of the window with state of their own: the back and forward history, the
    // navigation rail, the title band and dropping designs on the window.
    Q_PROPERTY(LibraryHistory *history READ history CONSTANT)
    Q_PROPERTY(LibraryRail *rail READ rail CONSTANT)
    Q_PROPERTY(LibraryTitleBandState *titleBand READ titleBand CONSTANT)
    Q_PROPERTY(LibraryDrop *drop READ drop CONSTANT)

    // The columns: the sidebar column's width (245 or 0) and the detail panel.
    Q_PROPERTY(qreal sidebarColumnWidth READ sidebarColumnWidth NOTIFY chromeChanged)
    Q_PROPERTY(bool isDetailPresented READ isDetailPresented WRITE setIsDetailPresented NOTIFY chromeChanged)


public:
    // The banner along the top of the columns.
    enum StatusBanner {
        NoBanner,
        SyncErrorBanner,
        OfflineBanner,
    };
    Q_ENUM(StatusBanner)

    // What stands in the collection pane while the chosen collection is not loaded.
    enum CollectionPane {
        NoCollectionPane, // no collection chosen, or it has loaded
        CollectionLoading,
        CollectionFailed, // LibraryLoadError with the collection error and a retry
    };
    Q_ENUM(CollectionPane)

    // What the upload page's back step does for a capture state.
    enum class LeaveUploadStep {
        leave,            // idle: straight back to the place before
        openSavedDesign,  // saved: show the saved design in the library
        confirm,          // anything else: ask before discarding the upload
    };

    static constexpr qreal sidebarWidth = 245;
    static constexpr qreal detailWidth = 400;

    static inline const QString portfolioErrorMessage = QStringLiteral("Couldn’t refresh your portfolio. Try again.");
    static inline const QString collectionErrorMessage =
        QStringLiteral("Couldn’t load this collection. Check your connection and try again.");
    static constexpr auto restoreSettleTime = std::chrono::milliseconds(300);
    // At most this many own designs and saves together land a new library on Discover.
    static constexpr int newLibraryDesignLimit = 4;

    explicit LibraryViewModel(QObject *parent = nullptr);
    ~LibraryViewModel() override;

    // Where notifications are heard and time is read (the default center and the system
    // clock unless set before appear()).
    void setNotificationCenter(NotificationCenter *center);
    void setClock(Clock *clock);

    // The window was shown: opens on the kept place (when there is one), records the first
    // place, starts the per-account, start-up and collection tasks, listens for notifications
    // and from then on reacts to its own changes. Once per window.
    Q_INVOKABLE void appear();
    bool hasAppeared() const { return m_appeared; }

    // MARK: Environment
    MacPushService *pushService() const { return m_pushService; }
    void setPushService(MacPushService *service);
    FirstSessionJourney *firstSessionJourney() const { return m_firstSessionJourney; }
    void setFirstSessionJourney(FirstSessionJourney *journey);
    AuthManager *judgmentAuth() const { return m_judgmentAuth; }
    void setJudgmentAuth(AuthManager *auth);
    SoftwareUpdater *softwareUpdater() const { return m_softwareUpdater; }
    void setSoftwareUpdater(SoftwareUpdater *updater);
    LibraryStore *libraryStore() const { return m_libraryStore; }
    void setLibraryStore(LibraryStore *store);
    SavedSamplesService *savedSamplesService() const { return m_savedSamplesService; }
    void setSavedSamplesService(SavedSamplesService *service);
    CloudSyncService *cloudSync() const { return m_cloudSync; }
    void setCloudSync(CloudSyncService *service);
    CaptureManager *captureManager() const { return m_captureManager; }
    void setCaptureManager(CaptureManager *manager);
    LibraryService *libraryService() const { return m_libraryService; }
    void setLibraryService(LibraryService *service);
    PortfolioService *portfolioService() const { return m_portfolioService; }
    void setPortfolioService(PortfolioService *service);
    CollectionService *collectionService() const { return m_collectionService; }
    void setCollectionService(CollectionService *service);
    LibraryPlaceMemory *placeMemory() const { return m_placeMemory; }
    void setPlaceMemory(LibraryPlaceMemory *memory);

    JudgmentStore *judgmentStore() const { return m_judgmentStore; }
    // Made on first use, on the rating service given before (the application's by default).
    RateStore *rateStore() const;
    void setRatingService(RatingService *service) { m_ratingService = service; }
    DiscoverStore *discoverStore() const { return m_discoverStore; }
    ProfilePageStore *profilePage() const { return m_profilePage; }
    AlertPresenter *alerts() const { return m_alerts; }

    // MARK: Navigation state
    const std::optional<SidebarItem> &selectedSidebar() const { return m_selectedSidebar; }
    void setSelectedSidebar(const std::optional<SidebarItem> &item);
    QVariant selectedSidebarValue() const;
    QString selectedCaseName() const override;
    void select(SidebarItem::Case itemCase);
    bool isSelected(SidebarItem::Case itemCase) const;
    // QML's ways to select: a case without payload by its name ("discover"), a category by
    // display name, a custom category, a project by id text; and nothing.
    Q_INVOKABLE void selectCase(const QString &caseName) override;
    Q_INVOKABLE void selectCategory(const QString &displayName);
    Q_INVOKABLE void selectCustomCategory(const QString &name);
    Q_INVOKABLE void selectProject(const QString &projectID);
    Q_INVOKABLE void clearSelection();

    LibraryTab::Value libraryTab() const override { return m_libraryTab; }
    void setLibraryTab(LibraryTab::Value tab) override;
    QString settingsPage() const { return m_settingsPage; }
    void setSettingsPage(const QString &page);
    bool sidebarBeforeJudgment() const { return m_sidebarBeforeJudgment; }
    bool sidebarBeforeUpload() const { return m_sidebarBeforeUpload; }

    const std::optional<QString> &selectedCategoryFilter() const override { return m_selectedCategoryFilter; }
    void setSelectedCategoryFilter(const std::optional<QString> &filter) override;
    QVariant selectedCategoryFilterValue() const;
    void setSelectedCategoryFilterValue(const QVariant &filter);

    const std::optional<QUuid> &selectedSampleID() const override { return m_selectedSampleID; }
    void setSelectedSampleID(const std::optional<QUuid> &id) override;
    const std::optional<QUuid> &selectedBookmarkedID() const override { return m_selectedBookmarkedID; }
    void setSelectedBookmarkedID(const std::optional<QUuid> &id) override;
    const std::optional<QUuid> &selectedPortfolioID() const override { return m_selectedPortfolioID; }
    void setSelectedPortfolioID(const std::optional<QUuid> &id) override;
    const std::optional<QUuid> &selectedPortfolioProjectID() const override { return m_selectedPortfolioProjectID; }
    void setSelectedPortfolioProjectID(const std::optional<QUuid> &id) override;
    const std::optional<QUuid> &selectedCollectionID() const override { return m_selectedCollectionID; }
    void setSelectedCollectionID(const std::optional<QUuid> &id) override;
    QString selectedSampleIDText() const;
    void setSelectedSampleIDText(const QString &id);
    QString selectedBookmarkedIDText() const;
    void setSelectedBookmarkedIDText(const QString &id);
    QString selectedPortfolioIDText() const;
    void setSelectedPortfolioIDText(const QString &id);
    QString selectedPortfolioProjectIDText() const;
    void setSelectedPortfolioProjectIDText(const QString &id);
    QString selectedCollectionIDText() const;
    void setSelectedCollectionIDText(const QString &id);

    // The loaded record of the selected collection. It counts as loaded only while its id is
    // the selected one, so another collection's record is never shown under a new selection.
    const std::optional<Collection> &selectedCollection() const { return m_selectedCollection; }
    void setSelectedCollection(const std::optional<Collection> &collection);
    bool isCollectionLoaded() const;
    QString selectedCollectionName() const override;

    // MARK: Library display
    QString searchText() const override { return m_searchText; }
    void setSearchText(const QString &text);
    ViewMode::Value viewMode() const override { return m_viewMode; }
    bool isListMode() const { return m_viewMode == ViewMode::list; }
    void setViewMode(ViewMode::Value mode);
    SortOrder::Value sortOrder() const override { return m_sortOrder; }
    void setSortOrder(SortOrder::Value order);
    QString sortOrderLabel() const { return SortOrder::rawValue(m_sortOrder); }
    // The sort picker "Sort": every option's label, in menu order.
    Q_INVOKABLE QStringList sortOptions() const;
    Q_INVOKABLE void setSortOrderLabel(const QString &label);
    bool isSidebarVisible() const { return m_isSidebarVisible; }
    void setIsSidebarVisible(bool visible);

    // MARK: Sheets, dialogs and pointer state
    bool isCreatingCollection() const { return m_isCreatingCollection; }
    void setIsCreatingCollection(bool creating);
    bool isCreatingProject() const { return m_isCreatingProject; }
    void setIsCreatingProject(bool creating);
    bool confirmDiscardUpload() const { return m_confirmDiscardUpload; }
    void setConfirmDiscardUpload(bool confirm);
    bool isSearchFocused() const { return m_isSearchFocused; }
    void setIsSearchFocused(bool focused);

    // The two creation actions (toolbar, library sidebar and content).
    Q_INVOKABLE void createCollection() { setIsCreatingCollection(true); }
    Q_INVOKABLE void createProject() { setIsCreatingProject(true); }
    // The new-collection sheet created a collection / the new-project sheet a project.
    Q_INVOKABLE void collectionCreated() override;
    Q_INVOKABLE void projectCreated() override;
    // The new-collection sheet's upload-to-collection action.
    Q_INVOKABLE void uploadToNewCollection(const Collection &collection) override;
    // The portfolio item detail changed an item's category.
    Q_INVOKABLE void portfolioCategoryUpdated();

    // MARK: Pages
    bool isFullPage() const;
    PageContent pageContent() const;
    QString pageTitle() const;
    // The open reference page's name, else the page title.
    QString windowTitle() const;
    CollectionPane collectionPane() const;
    // The upload page's skip of its introduction / the rating page's continue.
    Q_INVOKABLE void skipUploadIntroduction();
    Q_INVOKABLE void continueRatingIntroduction();
    // Opens the design as the window's reference page and records the opening.
    void openReference(const ReferenceEntry &entry);
    // Back to the place shown before the upload page (the library when none was recorded).
    Q_INVOKABLE void leaveUpload();
    // The upload page's back step: leave, show the saved design, or ask first.
    Q_INVOKABLE void requestLeaveUpload();
    static LeaveUploadStep leaveUploadStep(CaptureManager::CaptureState state);
    // The answers of the leave-upload confirmation.
    Q_INVOKABLE void discardUpload();
    // The collection pane's "Try again".
    Q_INVOKABLE void retryCollection();

    // MARK: Status banner
    StatusBanner statusBanner() const;
    bool isSyncing() const;
    // The sync-error banner's click: a forced refresh.
    Q_INVOKABLE void retrySync();

    // MARK: Loads
    const QList<PortfolioProject> &portfolioProjects() const override { return m_portfolioProjects; }
    int portfolioProjectCount() const { return int(m_portfolioProjects.size()); }
    bool isLoadingPortfolio() const override { return m_isLoadingPortfolio; }
    const std::optional<QString> &portfolioError() const { return m_portfolioError; }
    QString portfolioErrorText() const { return m_portfolioError.value_or(QString()); }
    QVariant portfolioProjectsValue() const { return QVariant::fromValue(m_portfolioProjects); }
    const std::optional<QString> &collectionError() const { return m_collectionError; }
    QString collectionErrorText() const { return m_collectionError.value_or(QString()); }
    QUuid portfolioRequestID() const { return m_portfolioRequestID; }
    const std::optional<QUuid> &pendingSavedSampleID() const { return m_pendingSavedSampleID; }

    // Starts a portfolio load under a new request id; older loads' results are dropped.
    Q_INVOKABLE void reloadPortfolioProjects();
    QCoro::Task<> loadPortfolioProjects(QUuid requestID);
    // Loads the record of the selected collection; a result for another selection, or of a
    // cancelled load, is dropped.
    QCoro::Task<> loadSelectedCollection(CancelToken token = {});
    // The saves, then the category counts, then the portfolio. Never fails.
    QCoro::Task<> refreshLibraryData();

    // MARK: History
    Place currentPlace() const;
    LibraryHistory *history() const { return m_history; }
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();
    void restorePlace(const Place &place);
    // Runs the reactions to a new place at once instead of after the current event.
    void settlePlace();

    // MARK: Reference page
    ReferenceStore *reference() const { return m_reference; }
    const std::optional<Place> &referenceBase() const { return m_referenceBase; }
    const QHash<QUuid, ReferenceEntry> &referenceHistory() const { return m_referenceHistory; }
    const std::optional<bool> &sidebarBeforeReference() const { return m_sidebarBeforeReference; }
    void presentReference(const ReferenceEntry &entry, const Place &base);
    // What each new reference page loads through; by default the app's backend and web host.
    void setReferenceServices(const ReferenceStore::Services &services) { m_referenceServices = services; }
    Q_INVOKABLE void closeReference();
    // The reference page's back action.
    Q_INVOKABLE void leaveReference();

    // MARK: Events
    void routeFirstSession();
    // The rating introduction ends for good once its reactions are all in and the user moved on
    // (or the window opened again): its end card does not come back. True when it ended now.
    bool endFinishedIntroduction();
    void showDiscoverForNewLibrary();
    void syncSidebarWithWorkspace(bool workspaceOpen);
    void syncSidebarWithUpload(const std::optional<SidebarItem> &newItem, const std::optional<SidebarItem> &oldItem);
    void redirectToLibrary(const std::optional<SidebarItem> &item);
    Q_INVOKABLE void clearDetailSelection();

    // MARK: Rail, title band and columns (LibraryViewModelChrome.cpp)
    MCPStatusService *mcpStatus() const { return m_mcpStatus; }
    void setMcpStatus(MCPStatusService *service);
    LibraryRail *rail() const { return m_rail; }
    LibraryTitleBandState *titleBand() const { return m_titleBand; }
    LibraryDrop *drop() const { return m_drop; }
    // No upload is under way.
    bool captureIdle() const;
    qreal sidebarColumnWidth() const;
    bool isDetailPresented() const;
    void setIsDetailPresented(bool presented);
    std::optional<PortfolioProject> selectedPortfolioProject() const;

    // The band's library tools.
    Q_INVOKABLE void toggleSidebar() { setIsSidebarVisible(!m_isSidebarVisible); }
    Q_INVOKABLE void toggleViewMode();
    // The library sidebar's search action, the settings sidebar's close action.
    Q_INVOKABLE void focusLibrarySearch();
    // The library sidebar's "New recording" row.
    Q_INVOKABLE void openRecorderFromSidebar();
    Q_INVOKABLE void closeSettings();
    // Escape on the reference page: collapse, leave pin mode, dismiss the note, else leave.
    Q_INVOKABLE void handleReferenceEscape();
    // Escape anywhere in the window: the reference page's chain, else the detail panel's
    // close. False when nothing took it.
    Q_INVOKABLE bool handleEscape();

Q_SIGNALS:
    // Besides the bindings' own.
    void environmentChanged();
    void settingsPageChanged();
    void isSidebarVisibleChanged();
    void collectionErrorChanged();
    void isCreatingCollectionChanged();
    void isCreatingProjectChanged();
    void confirmDiscardUploadChanged();
    void isSearchFocusedChanged();
    void pageChanged();
    void referenceChanged();
    void statusBannerChanged();
    void chromeChanged();

private:
    template<typename T>
    bool assign(T &field, const T &value, void (LibraryViewModel::*changed)())
    {
        if (field == value)
            return false;
        field = value;
        Q_EMIT (this->*changed)();
        return true;
    }

    // Events (LibraryViewModelEvents.cpp).
    std::optional<QUuid> signedInUserID() const;
    void observeNotifications();
    void observeEnvironment();
    void showPendingUpload();
    void restartAccountTasks();
    QCoro::Task<> accountTask();
    QCoro::Task<> startupTask(CancelToken token);
    void openDiscover(const QVariant &object);
    void openLibraryUpload();
    void openLibraryWithFilter(const LibraryNavigationRequest &request);
    void openDesignJudgment(const QVariant &object, const QVariantMap &userInfo);
    void didSaveSample(const QVariant &object);
    void closeReferenceEntry();
    void firstSessionStageChanged();
    void captureStateChanged();
    void selectedSidebarChangedFrom(const std::optional<SidebarItem> &oldItem);
    void libraryTabChangedTo(LibraryTab::Value tab);
    void showSavedSample(const QUuid &sampleID);
    void openSelectedSample();
    void openSelectedBookmark();
    void setPendingUpload(bool pending);
    bool pendingUpload() const;
    void startRefreshLibraryData();

    // Loads (LibraryViewModelLoaders.cpp).
    void restartCollectionTask();
    QCoro::Task<> collectionTask(CancelToken token);

    // History (LibraryViewModelHistory.cpp).
    void schedulePlaceCheck();
    void setReference(ReferenceStore *store);
    QCoro::Task<> finishRestoreLater(Place place);

    // Pages (LibraryViewModelPages.cpp).
    QCoro::Task<> askToLeaveUpload();
    void notifyPage();
    PageContent libraryPageContent() const;
    QString libraryTitle() const;

    // Chrome.
    void observeChrome();
    // Hands the profile page the window's stores and the capture manager's rating reads and
    // skill export.
    void handProfilePageStores();

    // Environment.
    QPointer<MacPushService> m_pushService;
    QPointer<MCPStatusService> m_mcpStatus;
    QPointer<FirstSessionJourney> m_firstSessionJourney;
    QPointer<AuthManager> m_judgmentAuth;
    QPointer<SoftwareUpdater> m_softwareUpdater;
    QPointer<LibraryStore> m_libraryStore;
    QPointer<SavedSamplesService> m_savedSamplesService;
    QPointer<CloudSyncService> m_cloudSync;
    QPointer<CaptureManager> m_captureManager;
    QPointer<LibraryService> m_libraryService;
    QPointer<PortfolioService> m_portfolioService;
    QPointer<CollectionService> m_collectionService;
    QPointer<LibraryPlaceMemory> m_placeMemory;
    NotificationCenter *m_notifications = nullptr;
    Clock *m_clock = nullptr;

    JudgmentStore *m_judgmentStore;
    mutable RateStore *m_rateStore = nullptr;
    RatingService *m_ratingService = nullptr;
    DiscoverStore *m_discoverStore;
    ProfilePageStore *m_profilePage;
    AlertPresenter *m_alerts;
    LibraryHistory *m_history;
    LibraryRail *m_rail;
    LibraryTitleBandState *m_titleBand;
    LibraryDrop *m_drop;

    // Navigation and selection.
    std::optional<SidebarItem> m_selectedSidebar = SidebarItem(SidebarItem::myVorla);
    bool m_sidebarBeforeJudgment = true;
    std::optional<QString> m_selectedCategoryFilter;
    std::optional<QUuid> m_selectedSampleID;
    std::optional<QUuid> m_selectedBookmarkedID;
    std::optional<QUuid> m_selectedPortfolioID;
    std::optional<QUuid> m_selectedPortfolioProjectID;
    LibraryTab::Value m_libraryTab = LibraryTab::allSaves;
    std::optional<QUuid> m_selectedCollectionID;
    std::optional<Collection> m_selectedCollection;
    QString m_settingsPage = QStringLiteral("general");

    // Display, sheets and pointer state.
    bool m_isCreatingCollection = false;
    bool m_isCreatingProject = false;
    QString m_searchText;
    ViewMode::Value m_viewMode = ViewMode::grid;
    SortOrder::Value m_sortOrder = SortOrder::dateNewest;
    bool m_isSidebarVisible = true;
    bool m_sidebarBeforeUpload = true;
    bool m_isSearchFocused = false;
    bool m_confirmDiscardUpload = false;

    // History and the reference page.
    QPointer<ReferenceStore> m_reference;
    std::optional<Place> m_referenceBase;
    QHash<QUuid, ReferenceEntry> m_referenceHistory;
    std::optional<bool> m_sidebarBeforeReference;
    std::optional<ReferenceStore::Services> m_referenceServices;
    // The place and the place without reference that the reactions saw last.
    std::optional<Place> m_observedPlace;
    std::optional<Place> m_observedBase;
    bool m_placeCheckPending = false;

    // Loads.
    QList<PortfolioProject> m_portfolioProjects;
    bool m_isLoadingPortfolio = false;
    std::optional<QString> m_portfolioError;
    std::optional<QString> m_collectionError;
    QUuid m_portfolioRequestID = QUuid::createUuid();
    std::optional<QUuid> m_pendingSavedSampleID;

    // Tasks and watched values.
    bool m_appeared = false;
    CancelToken m_collectionTask;
    bool m_accountTasksStarted = false;
    CancelToken m_startupTask;
    std::optional<QString> m_accountUserID;
    std::optional<int> m_firstSessionStage;
};
