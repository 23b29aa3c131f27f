// The main window's reactions: what runs when it is shown, its per-account and start-up
// tasks, the in-process notifications it answers and its reactions to its own changes.

#include "LibraryViewModel.h"

#include "AuthManager.h"
#include "DiscoverStore.h"
#include "FirstSessionJourney.h"
#include "InboxStore.h"
#include "JudgmentStore.h"
#include "LibraryNavigationRequest.h"
#include "LibraryNotifications.h"
#include "LibraryStore.h"
#include "MacPushService.h"
#include "NotificationCenter.h"
#include "SavedSamplesService.h"
#include "UuidText.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

using Stage = FirstSessionProgress::Stage;

const QString searchPrefix = QStringLiteral("search:");
const QString defaultJudgmentSource = QStringLiteral("sample_detail");

// A design id carried as a UUID or as its text.
std::optional<QUuid> uuidObject(const QVariant &object)
{
    if (object.metaType() == QMetaType::fromType<QUuid>())
        return object.toUuid();
    if (object.metaType() == QMetaType::fromType<QString>())
        return UuidText::parse(object.toString());
    return std::nullopt;
}

std::optional<Stage> stageOf(const FirstSessionJourney *journey)
{
    if (!journey || !journey->progress())
        return std::nullopt;
    return journey->progress()->stage;
}

} // namespace

// MARK: Appearance and tasks

void LibraryViewModel::appear()
{
    if (m_appeared)
        return;
    const std::optional<QUuid> user = signedInUserID();
    if (const std::optional<Place> kept = m_placeMemory && user ? m_placeMemory->load(*user) : std::nullopt) {
        setLibraryTab(kept->tab);
        setSelectedCollectionID(kept->collectionID);
        setSelectedSidebar(kept->item);
    }
    m_appeared = true;
    observeNotifications();
    m_observedPlace = currentPlace();
    m_observedBase = m_observedPlace->withoutReference();
    m_history->record(*m_observedPlace);
    showPendingUpload();
    restartAccountTasks();
    m_startupTask = CancelToken::create();
    startupTask(m_startupTask);
    restartCollectionTask();
}

std::optional<QUuid> LibraryViewModel::signedInUserID() const
{
    return m_judgmentAuth && m_judgmentAuth->currentUser() ? UuidText::parse(m_judgmentAuth->currentUser()->id)
                                                           : std::nullopt;
}

// A tapped upload reminder or a capture under way opens the upload page.
void LibraryViewModel::showPendingUpload()
{
    const bool captureBusy = m_captureManager && !m_captureManager->isIdle();
    if (!pendingUpload() && !captureBusy)
        return;
    setPendingUpload(false);
    select(SidebarItem::upload);
}

// Whether an upload reminder was tapped; false without a push service.
bool LibraryViewModel::pendingUpload() const
{
    return m_pushService && m_pushService->pendingUpload();
}

void LibraryViewModel::setPendingUpload(bool pending)
{
    if (m_pushService)
        m_pushService->setPendingUpload(pending);
}

// Restarts the first-session and account tasks when the signed-in user changes, and resets
// the judgment workspace.
void LibraryViewModel::restartAccountTasks()
{
    if (!m_appeared)
        return;
    const std::optional<QString> userID =
        m_judgmentAuth && m_judgmentAuth->currentUser() ? std::optional(m_judgmentAuth->currentUser()->id) : std::nullopt;
    const bool first = !m_accountTasksStarted;
    if (!first && userID == m_accountUserID)
        return;
    if (!first)
        m_judgmentStore->reset();
    m_accountUserID = userID;
    if (m_firstSessionJourney)
        m_firstSessionJourney->setUser(userID ? UuidText::parse(*userID) : std::nullopt);
    routeFirstSession();
    m_accountTasksStarted = true;
    accountTask();
}

// Each account starts with an empty Discover and inbox, then counts its unread notifications
// and follows those that arrive.
QCoro::Task<> LibraryViewModel::accountTask()
{
    m_discoverStore->reset();
    InboxStore &inbox = InboxStore::shared();
    inbox.reset();
    inbox.followNewNotifications();
    co_await inbox.refreshUnreadCount();
}

// Once shown: loads the library and the selected collection, then opens Discover for a new
// library.
QCoro::Task<> LibraryViewModel::startupTask(CancelToken token)
{
    const QPointer<LibraryViewModel> self(this);
    co_await refreshLibraryData();
    if (!self || token.isCancelled())
        co_return;
    co_await loadSelectedCollection(token);
    if (!self || token.isCancelled())
        co_return;
    showDiscoverForNewLibrary();
}

void LibraryViewModel::routeFirstSession()
{
    const std::optional<Stage> stage = stageOf(m_firstSessionJourney);
    if (stage == Stage::swiping && !endFinishedIntroduction())
        select(SidebarItem::rate);
    else if (stage == Stage::upload)
        select(SidebarItem::upload);
}

bool LibraryViewModel::endFinishedIntroduction()
{
    if (stageOf(m_firstSessionJourney) != Stage::swiping
        || m_firstSessionJourney->ratingCount() < FirstSessionJourney::introductionLength)
        return false;
    FirstSessionProgress progress = *m_firstSessionJourney->progress();
    progress.stage = Stage::complete;
    m_firstSessionJourney->setProgress(progress);
    m_firstSessionJourney->save();
    return true;
}

// A new, nearly empty library opens on Discover instead of an empty profile.
void LibraryViewModel::showDiscoverForNewLibrary()
{
    if (!isSelected(SidebarItem::myVorla) || m_history->canGoBack() || !m_libraryStore)
        return;
    if (!m_libraryStore->hasCompletedInitialLoad() || m_libraryStore->hasVorlaProfile())
        return;
    const int saves = m_savedSamplesService ? m_savedSamplesService->savedSampleCount() : 0;
    if (m_libraryStore->activeSamples().size() + saves > newLibraryDesignLimit)
        return;
    const std::optional<Stage> stage = stageOf(m_firstSessionJourney);
    if (stage && *stage != Stage::complete)
        return;
    select(SidebarItem::discover);
}

// MARK: Notifications

void LibraryViewModel::observeNotifications()
{
    NotificationCenter *center = m_notifications;
    const auto selecting = [this](SidebarItem::Case item) { return [this, item] { select(item); }; };
    const auto on = [this, center](const QString &name, auto reaction) {
        center->observe(name, this, [reaction](const QVariant &, const QVariantMap &) { reaction(); });
    };
    on(LibraryNotifications::openAITools, selecting(SidebarItem::aiTools));
    on(LibraryNotifications::openRateView, selecting(SidebarItem::rate));
    on(LibraryNotifications::openSettingsForAPIKey, selecting(SidebarItem::settings));
    on(LibraryNotifications::openSettings, selecting(SidebarItem::settings));
    on(LibraryNotifications::openNotifications, selecting(SidebarItem::notifications));
    on(LibraryNotifications::openFindPeople, selecting(SidebarItem::people));
    on(LibraryNotifications::openAnnotations, selecting(SidebarItem::annotations));
    on(LibraryNotifications::openLibraryUpload, [this] { openLibraryUpload(); });
    on(LibraryNotifications::cloudLibraryDidRefresh, [this] { startRefreshLibraryData(); });
    on(LibraryNotifications::libraryProjectsDidChange, [this] { reloadPortfolioProjects(); });
    on(LibraryNotifications::libraryCollectionsDidChange, [this] { loadSelectedCollection(); });
    on(LibraryNotifications::closeReferenceEntry, [this] { closeReferenceEntry(); });

    center->observe(LibraryNotifications::openDiscover, this, [this](const QVariant &object) { openDiscover(object); });
    center->observe(LibraryNotifications::openLibraryWithFilter, this, [this](const QVariant &object) {
        if (const auto request = LibraryNavigationRequest::fromVariant(object))
            openLibraryWithFilter(*request);
    });
    center->observe(LibraryNotifications::openDesignJudgment, this,
                    [this](const QVariant &object, const QVariantMap &userInfo) { openDesignJudgment(object, userInfo); });
    center->observe(LibraryNotifications::didSaveSample, this, [this](const QVariant &object) { didSaveSample(object); });
    center->observe(LibraryNotifications::openReferenceEntry, this, [this](const QVariant &object) {
        if (object.metaType() == QMetaType::fromType<ReferenceEntry>())
            openReference(object.value<ReferenceEntry>());
    });

    // Any window of the application becoming the active one recounts the unread notifications.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::focusWindowChanged, this, [](QWindow *window) {
            if (window)
                InboxStore::shared().refreshUnreadCount();
        });
    }
}

// Opens Discover: "motion" on motion designs, "search:<text>" on that search, anything else as
// it was left.
void LibraryViewModel::openDiscover(const QVariant &object)
{
    if (object.metaType() == QMetaType::fromType<QString>()) {
        const QString text = object.toString();
        if (text == QLatin1String("motion")) {
            m_discoverStore->setMotionOnly(true);
        } else if (text.startsWith(searchPrefix)) {
            const QString query = text.mid(searchPrefix.size());
            m_discoverStore->setMotionOnly(false);
            m_discoverStore->setQuery(query);
            m_discoverStore->setSubmittedQuery(query);
        }
    }
    select(SidebarItem::discover);
}

// Opens the upload page, saving into the collection open in the library, if any.
void LibraryViewModel::openLibraryUpload()
{
    setPendingUpload(false);
    if (m_captureManager) {
        std::optional<QUuid> collection = m_selectedCollectionID;
        if (!collection && m_selectedCollection)
            collection = m_selectedCollection->id;
        m_captureManager->setInitialCollectionId(collection);
    }
    select(SidebarItem::upload);
}

// Opens the library on the tab, category, collection or portfolio item the request names.
void LibraryViewModel::openLibraryWithFilter(const LibraryNavigationRequest &request)
{
    clearDetailSelection();
    select(SidebarItem::library);
    setSelectedCategoryFilter(request.category);
    setLibraryTab(request.libraryTab.value_or(LibraryTab::allSaves));
    if (request.collectionID) {
        setLibraryTab(LibraryTab::collections);
        setSelectedCollectionID(request.collectionID);
    }
    if (request.libraryTab == LibraryTab::portfolio) {
        setSelectedPortfolioProjectID(request.portfolioProjectID);
        setSelectedPortfolioID(request.portfolioItemID);
        reloadPortfolioProjects();
    }
}

// Opens the judgment workspace on a design, with the source the request names ("sample_detail"
// when it names none).
void LibraryViewModel::openDesignJudgment(const QVariant &object, const QVariantMap &userInfo)
{
    const std::optional<QUuid> design = uuidObject(object);
    if (!design)
        return;
    clearDetailSelection();
    select(SidebarItem::judgment);
    const QVariant source = userInfo.value(QStringLiteral("source"));
    const bool isText = source.metaType() == QMetaType::fromType<QString>();
    m_judgmentStore->startJudgment(*design, isText ? source.toString() : defaultJudgmentSource);
}

// A saved capture completes the first session's upload stage and is shown in All Saves, once
// the upload page closes if it is open.
void LibraryViewModel::didSaveSample(const QVariant &object)
{
    if (stageOf(m_firstSessionJourney) == Stage::upload) {
        FirstSessionProgress progress = *m_firstSessionJourney->progress();
        progress.stage = Stage::complete;
        m_firstSessionJourney->setProgress(progress);
        m_firstSessionJourney->save();
    }
    if (const std::optional<QUuid> sample = uuidObject(object)) {
        if (isSelected(SidebarItem::upload))
            m_pendingSavedSampleID = sample;
        else
            showSavedSample(*sample);
    }
    startRefreshLibraryData();
}

// Closing a reference page also drops it from the pages the history can return to.
void LibraryViewModel::closeReferenceEntry()
{
    if (m_reference)
        m_referenceHistory.remove(m_reference->entry().id);
    closeReference();
}

// MARK: Reactions to changes

void LibraryViewModel::firstSessionStageChanged()
{
    const std::optional<Stage> stage = stageOf(m_firstSessionJourney);
    const std::optional<int> value = stage ? std::optional<int>(int(*stage)) : std::nullopt;
    notifyPage(); // the upload and rating pages read the progress
    if (value == m_firstSessionStage)
        return;
    m_firstSessionStage = value;
    if (m_appeared && stage == Stage::swiping)
        routeFirstSession();
}

// The judgment workspace hides the sidebar while open and restores it as it was on closing.
void LibraryViewModel::syncSidebarWithWorkspace(bool workspaceOpen)
{
    if (workspaceOpen) {
        m_sidebarBeforeJudgment = m_isSidebarVisible;
        setIsSidebarVisible(false);
    } else {
        setIsSidebarVisible(m_sidebarBeforeJudgment);
    }
}

// A save waiting for the capture to finish is shown once the capture is idle.
void LibraryViewModel::captureStateChanged()
{
    if (!m_appeared || !m_captureManager || !m_captureManager->isIdle() || !m_pendingSavedSampleID)
        return;
    const QUuid sample = *m_pendingSavedSampleID;
    m_pendingSavedSampleID.reset();
    showSavedSample(sample);
}

void LibraryViewModel::showSavedSample(const QUuid &sampleID)
{
    select(SidebarItem::library);
    setLibraryTab(LibraryTab::allSaves);
    setSelectedCategoryFilter(std::nullopt);
    setSelectedBookmarkedID(std::nullopt);
    setSelectedSampleID(sampleID);
}

// On a new page: leaving judgment closes its workspace, the search is cleared, pages other than
// the library and upload drop the library's selections, and a category item opens the library.
void LibraryViewModel::selectedSidebarChangedFrom(const std::optional<SidebarItem> &oldItem)
{
    const std::optional<SidebarItem> newItem = m_selectedSidebar;
    if (oldItem && oldItem->is(SidebarItem::judgment) && !isSelected(SidebarItem::judgment))
        m_judgmentStore->closeWorkspace();
    if (oldItem && oldItem->is(SidebarItem::rate) && !isSelected(SidebarItem::rate))
        endFinishedIntroduction();
    syncSidebarWithUpload(newItem, oldItem);
    setSearchText(QString());
    if (!isSelected(SidebarItem::library) && !isSelected(SidebarItem::upload)) {
        clearDetailSelection();
        setSelectedCategoryFilter(std::nullopt);
        setSelectedPortfolioProjectID(std::nullopt);
        setSelectedCollectionID(std::nullopt);
        setSelectedCollection(std::nullopt);
    }
    redirectToLibrary(newItem);
}

void LibraryViewModel::syncSidebarWithUpload(const std::optional<SidebarItem> &newItem,
                                             const std::optional<SidebarItem> &oldItem)
{
    if (newItem && newItem->is(SidebarItem::upload)) {
        m_sidebarBeforeUpload = m_isSidebarVisible;
        setIsSidebarVisible(false);
    } else if (oldItem && oldItem->is(SidebarItem::upload)) {
        if (m_reference)
            m_sidebarBeforeReference = m_sidebarBeforeUpload; // applied when the reference page closes
        else
            setIsSidebarVisible(m_sidebarBeforeUpload);
    }
}

void LibraryViewModel::redirectToLibrary(const std::optional<SidebarItem> &item)
{
    if (!item)
        return;
    switch (item->itemCase()) {
    case SidebarItem::category:
    case SidebarItem::customCategory:
        select(SidebarItem::library);
        setLibraryTab(LibraryTab::allSaves);
        setSelectedCategoryFilter(item->categoryName());
        break;
    case SidebarItem::saved:
        select(SidebarItem::library);
        setLibraryTab(LibraryTab::allSaves);
        break;
    default:
        break;
    }
}

// Changing the library tab clears the search and the selections of the other tabs.
void LibraryViewModel::libraryTabChangedTo(LibraryTab::Value tab)
{
    setSearchText(QString());
    if (tab != LibraryTab::allSaves) {
        setSelectedSampleID(std::nullopt);
        setSelectedBookmarkedID(std::nullopt);
    }
    if (tab != LibraryTab::collections) {
        setSelectedCollectionID(std::nullopt);
        setSelectedCollection(std::nullopt);
    }
    if (tab != LibraryTab::portfolio) {
        setSelectedPortfolioID(std::nullopt);
        setSelectedPortfolioProjectID(std::nullopt);
    }
}

void LibraryViewModel::clearDetailSelection()
{
    setSelectedSampleID(std::nullopt);
    setSelectedBookmarkedID(std::nullopt);
    setSelectedPortfolioID(std::nullopt);
}

// MARK: Opening a selected design

// Opens the reference page of the design selected in All Saves.
void LibraryViewModel::openSelectedSample()
{
    if (!m_appeared || !m_selectedSampleID || !m_libraryStore)
        return;
    if (m_reference && m_reference->entry().id == *m_selectedSampleID)
        return;
    const std::optional<Sample> sample = m_libraryStore->sample(*m_selectedSampleID);
    if (!sample)
        return;
    settlePlace();
    openReference(ReferenceEntry::fromSample(*sample, pageTitle()));
}

// Opens the reference page of the save selected in All Saves. The selection is the save's id;
// the page it opens carries the design's id.
void LibraryViewModel::openSelectedBookmark()
{
    if (!m_appeared || !m_selectedBookmarkedID || !m_savedSamplesService)
        return;
    for (const SavedSample &save : m_savedSamplesService->savedSamples()) {
        if (save.saveID != *m_selectedBookmarkedID)
            continue;
        if (m_reference && m_reference->entry().id == save.sampleID)
            return;
        settlePlace();
        openReference(save.referenceEntry(pageTitle()));
        return;
    }
}
