#include "SidebarModel.h"

#include "BackendClient.h"
#include "LibraryNotifications.h"
#include "LibraryTab.h"
#include "PortfolioProject.h"
#include "StorageURL.h"
#include "UuidText.h"

namespace {

const QString coverBucket = QStringLiteral("screenshots");

} // namespace

SidebarModel::SidebarModel(QObject *parent)
    : QObject(parent)
{
    setNotifications(NotificationCenter::defaultCenter());
}

SidebarModel::~SidebarModel() = default;

void SidebarModel::setBindings(LibraryWindowBindings *bindings)
{
    if (bindings == m_bindings)
        return;
    if (m_bindings)
        disconnect(m_bindings, nullptr, this, nullptr);
    m_bindings = bindings;
    if (bindings) {
        // What the rows show of the window's selection: the selected row and the upload row's title.
        using Binding = LibraryWindowBindings;
        for (void (Binding::*changed)() : {&Binding::selectedSidebarChanged, &Binding::libraryTabChanged,
                                           &Binding::selectedCollectionIDChanged, &Binding::selectedCollectionChanged,
                                           &Binding::selectedPortfolioProjectIDChanged, &Binding::portfolioChanged})
            connect(bindings, changed, this, &SidebarModel::selectionChanged);
    }
    Q_EMIT environmentChanged();
    Q_EMIT selectionChanged();
    Q_EMIT collectionsChanged();
}

void SidebarModel::setLibraryStore(LibraryStore *store)
{
    if (m_libraryStore)
        disconnect(m_libraryStore, nullptr, this, nullptr);
    m_libraryStore = store;
    if (store)
        connect(store, &LibraryStore::samplesChanged, this, &SidebarModel::countsChanged);
    Q_EMIT environmentChanged();
    Q_EMIT countsChanged();
}

void SidebarModel::setSavedSamplesService(SavedSamplesService *service)
{
    if (m_savedSamples)
        disconnect(m_savedSamples, nullptr, this, nullptr);
    m_savedSamples = service;
    if (service)
        connect(service, &SavedSamplesService::savedSamplesChanged, this, &SidebarModel::countsChanged);
    Q_EMIT environmentChanged();
    Q_EMIT countsChanged();
}

void SidebarModel::setLibraryService(LibraryService *service)
{
    m_libraryService = service;
    Q_EMIT environmentChanged();
}

void SidebarModel::setCaptureManager(CaptureManager *capture)
{
    if (m_captureManager)
        disconnect(m_captureManager, nullptr, this, nullptr);
    m_captureManager = capture;
    if (capture)
        connect(capture, &CaptureManager::stateChanged, this, &SidebarModel::selectionChanged);
    Q_EMIT environmentChanged();
    Q_EMIT selectionChanged();
}

void SidebarModel::setCloudSync(CloudSyncService *sync)
{
    if (m_cloudSync)
        disconnect(m_cloudSync, nullptr, this, nullptr);
    m_cloudSync = sync;
    if (sync)
        connect(sync, &CloudSyncService::syncUIStateChanged, this, &SidebarModel::syncingChanged);
    Q_EMIT environmentChanged();
    Q_EMIT syncingChanged();
}

void SidebarModel::setCollectionService(CollectionService *service)
{
    m_collectionService = service;
    Q_EMIT environmentChanged();
}

void SidebarModel::setNotifications(NotificationCenter *notifications)
{
    m_observers.setCenter(notifications);
    m_observers.observe({LibraryNotifications::didSubmitRating, LibraryNotifications::didSaveSample,
                         LibraryNotifications::didFetchNewCommunitySaves},
                        [this] { reloadCounts(); });
    m_observers.observe({LibraryNotifications::libraryCollectionsDidChange}, [this] { loadCollections(); });
}

// MARK: Counts

int SidebarModel::allSavesCount(const QList<Sample> &ownSamples, const QList<SavedSample> &savedSamples)
{
    // As many as LibraryStore::allSaves gives, counted without copying or sorting the lists.
    int count = 0;
    QSet<QUuid> ownIDs;
    for (const Sample &sample : ownSamples) {
        if (sample.isArchived)
            continue;
        ++count;
        if (!savedSamples.isEmpty())
            ownIDs.insert(sample.id);
    }
    for (const SavedSample &save : savedSamples) {
        if (!ownIDs.contains(save.sampleID))
            ++count;
    }
    return count;
}

int SidebarModel::allSavesCount() const
{
    if (!m_libraryStore)
        return 0;
    return allSavesCount(m_libraryStore->samples(), m_savedSamples ? m_savedSamples->savedSamples() : QList<SavedSample>());
}

int SidebarModel::favoritesCount() const
{
    if (!m_libraryStore)
        return 0;
    return int(std::count_if(m_libraryStore->samples().cbegin(), m_libraryStore->samples().cend(),
                             [](const Sample &s) { return s.isFavorite && !s.isArchived; }));
}

int SidebarModel::archivedCount() const
{
    if (!m_libraryStore)
        return 0;
    return int(std::count_if(m_libraryStore->samples().cbegin(), m_libraryStore->samples().cend(),
                             [](const Sample &s) { return s.isArchived; }));
}

// MARK: Rows

QString SidebarModel::uploadRowTitle(bool captureIdle, const QString &projectTitle, const QString &collectionName)
{
    if (!captureIdle)
        return QStringLiteral("Continue upload");
    if (!projectTitle.isNull())
        return QStringLiteral("Upload to ") + projectTitle;
    if (!collectionName.isEmpty())
        return QStringLiteral("Upload to ") + collectionName;
    return QStringLiteral("Upload");
}

QString SidebarModel::uploadRowTitle() const
{
    return uploadRowTitle(isCaptureIdle(), projectTitle(), m_bindings ? m_bindings->selectedCollectionName() : QString());
}

std::optional<QUrl> SidebarModel::coverURL(const Collection &collection, const QHash<QUuid, QString> &latestItemPaths,
                                           const QUrl &projectURL)
{
    if (collection.itemCount <= 0)
        return std::nullopt;
    std::optional<QString> path;
    if (collection.coverSample && collection.coverSample->screenshotPath)
        path = collection.coverSample->screenshotPath;
    else if (latestItemPaths.contains(collection.id))
        path = latestItemPaths.value(collection.id);
    if (!path)
        return std::nullopt;
    return projectURL.isEmpty() ? StorageURL::publicURL(coverBucket, path)
                                : StorageURL::publicURL(coverBucket, path, projectURL);
}

QVariantList SidebarModel::visibleCollections() const
{
    const qsizetype shown = m_showsAll ? m_collections.size() : std::min<qsizetype>(collapsedCount, m_collections.size());
    QVariantList rows;
    for (qsizetype i = 0; i < shown; ++i) {
        const Collection &collection = m_collections.at(i);
        const QString id = UuidText::upper(collection.id);
        const std::optional<QUrl> cover = coverURL(collection, m_latestItemPaths, projectURL());
        rows.append(QVariantMap{{QStringLiteral("id"), id},
                                {QStringLiteral("name"), collection.name},
                                {QStringLiteral("itemCount"), int(collection.itemCount)},
                                {QStringLiteral("coverURL"), cover ? cover->toString() : QString()}});
    }
    return rows;
}

SidebarModel::Row SidebarModel::selectedRow() const
{
    const QString caseName = m_bindings ? m_bindings->selectedCaseName() : QString();
    if (caseName == QLatin1String("favorites"))
        return Row::Favorites;
    if (caseName == QLatin1String("archived"))
        return Row::Archived;
    if (caseName == QLatin1String("upload"))
        return Row::Upload;
    if (caseName != QLatin1String("library"))
        return Row::None;
    switch (m_bindings ? m_bindings->libraryTab() : LibraryTab::allSaves) {
    case LibraryTab::allSaves:
        return Row::AllSaves;
    case LibraryTab::portfolio:
        return Row::Portfolio;
    case LibraryTab::collections:
        return selectedCollectionID() ? Row::Collection : Row::Collections;
    }
    return Row::None;
}

QString SidebarModel::selectedCollectionRowID() const
{
    const std::optional<QUuid> id = selectedCollectionID();
    return selectedRow() == Row::Collection && id ? UuidText::upper(*id) : QString();
}

std::optional<QUuid> SidebarModel::selectedCollectionID() const
{
    return m_bindings ? m_bindings->selectedCollectionID() : std::nullopt;
}

std::optional<PortfolioProject> SidebarModel::selectedProject() const
{
    const std::optional<QUuid> id = m_bindings ? m_bindings->selectedPortfolioProjectID() : std::nullopt;
    if (!id)
        return std::nullopt;
    for (const PortfolioProject &project : m_bindings->portfolioProjects()) {
        if (project.id == *id)
            return project;
    }
    return std::nullopt;
}

// The open project's title; a null text when no project is open.
QString SidebarModel::projectTitle() const
{
    const std::optional<PortfolioProject> project = selectedProject();
    if (!project)
        return QString();
    return project->title.isNull() ? QStringLiteral("") : project->title;
}

QUrl SidebarModel::projectURL() const
{
    return m_collectionService ? m_collectionService->client().projectUrl() : QUrl();
}

// MARK: Loads

void SidebarModel::appear()
{
    reloadCounts();
    loadCollections();
}

void SidebarModel::loadCollections()
{
    if (!m_collectionService)
        return;
    runCollections(this, m_collectionService, ++m_collectionsRequest);
}

QCoro::Task<> SidebarModel::runCollections(Self self, QPointer<CollectionService> service, quint64 request)
{
    const CollectionService::Result<QList<Collection>> loaded = co_await service->fetchAllCollections();
    if (!loaded || !self || self->m_collectionsRequest != request)
        co_return;
    self->m_collections = *loaded;
    Q_EMIT self->collectionsChanged();
    QList<QUuid> coverless;
    for (const Collection &collection : *loaded) {
        if (collection.itemCount > 0 && !(collection.coverSample && collection.coverSample->screenshotPath))
            coverless.append(collection.id);
    }
    if (coverless.isEmpty() || !service)
        co_return;
    const CollectionService::Result<QHash<QUuid, QString>> latest = co_await service->fetchLatestScreenshotPaths(coverless);
    if (!latest || !self || self->m_collectionsRequest != request)
        co_return;
    self->m_latestItemPaths = *latest;
    Q_EMIT self->collectionsChanged();
}

void SidebarModel::reloadCounts()
{
    runCounts(m_savedSamples, m_libraryService, m_libraryStore);
}

QCoro::Task<> SidebarModel::runCounts(QPointer<SavedSamplesService> saves, QPointer<LibraryService> library,
                                      QPointer<LibraryStore> store)
{
    if (saves)
        co_await saves->refresh();
    if (!library || !store)
        co_return;
    const QList<Sample> own = store->samples();
    const QList<SavedSample> saved = saves ? saves->savedSamples() : QList<SavedSample>();
    co_await library->refreshCounts(own, saved);
}

// MARK: Actions

void SidebarModel::toggleShowsAll()
{
    m_showsAll = !m_showsAll;
    Q_EMIT collectionsChanged();
}

void SidebarModel::selectTab(const QString &tab)
{
    if (!m_bindings)
        return;
    const std::optional<LibraryTab::Value> value = tab == QLatin1String("allSaves") ? LibraryTab::allSaves
                                                   : tab == QLatin1String("collections") ? LibraryTab::collections
                                                   : tab == QLatin1String("portfolio") ? std::optional(LibraryTab::portfolio)
                                                                                        : std::nullopt;
    if (!value)
        return;
    m_bindings->setLibraryTab(*value);
    if (*value == LibraryTab::collections)
        m_bindings->setSelectedCollectionID(std::nullopt);
    m_bindings->selectCase(QStringLiteral("library"));
}

void SidebarModel::selectItem(const QString &caseName)
{
    if (m_bindings)
        m_bindings->selectCase(caseName);
}

void SidebarModel::selectCollection(const QString &collectionId)
{
    if (!m_bindings)
        return;
    m_bindings->setLibraryTab(LibraryTab::collections);
    m_bindings->selectCase(QStringLiteral("library"));
    m_bindings->setSelectedCollectionID(UuidText::parse(collectionId));
}

void SidebarModel::startUpload()
{
    if (m_captureManager) {
        const std::optional<QString> filter = m_bindings ? m_bindings->selectedCategoryFilter() : std::nullopt;
        const bool hasCategory = filter && !filter->isEmpty();
        m_captureManager->setPreselectedCategoryName(hasCategory ? filter : std::nullopt);
        m_captureManager->prepareNewUpload(selectedCollectionID(), selectedProject());
    }
    selectItem(QStringLiteral("upload"));
}

void SidebarModel::startScreenshot(const QString &surface)
{
    if (m_captureManager && m_captureManager->isIdle())
        m_captureManager->startCapture(surface);
}

void SidebarModel::syncNow()
{
    if (m_cloudSync && !m_cloudSync->isSyncing())
        m_cloudSync->refresh(true);
}
