// The token review editor: its state, its start from the reviewing payload and the loads of
// the project picker and the collections.
#include "TokenReviewModel.h"

#include "CaptureManagerBinding.h"
#include "Clock.h"
#include "CloudSyncService.h"
#include "CollectionService.h"
#include "LibraryStore.h"
#include "NotificationCenter.h"
#include "PortfolioService.h"
#include "UuidText.h"

TokenReviewModel::TokenReviewModel(QObject *parent)
    : TokenReviewModel(*Clock::system(), *NotificationCenter::defaultCenter(), parent)
{
}

TokenReviewModel::TokenReviewModel(Clock &clock, NotificationCenter &notifications, QObject *parent)
    : QObject(parent)
    , m_clock(&clock)
    , m_notifications(&notifications)
{
}

TokenReviewModel::~TokenReviewModel() = default;

QString TokenReviewModel::projectsFailedMessage()
{
    return QStringLiteral("Couldn’t load projects. Go back and try again.");
}

QString TokenReviewModel::collectionsFailedMessage()
{
    return QStringLiteral("Couldn’t load your collections. Please try again.");
}

QString TokenReviewModel::noSelectionSummary()
{
    return QStringLiteral("All Saves only · Choose collections");
}

// MARK: Links

void TokenReviewModel::setCaptureManager(CaptureManager *manager)
{
    if (!rebindCaptureManager(m_manager, manager, this))
        return;
    if (manager) {
        connect(manager, &CaptureManager::uploadTypeChanged, this, &TokenReviewModel::uploadTypeChanged);
        connect(manager, &CaptureManager::uploadTypeChanged, this, &TokenReviewModel::savingChanged);
        connect(manager, &CaptureManager::selectedPortfolioProjectChanged, this, &TokenReviewModel::projectsChanged);
        connect(manager, &CaptureManager::selectedPortfolioProjectChanged, this, &TokenReviewModel::savingChanged);
        connect(manager, &CaptureManager::isSavingCaptureChanged, this, &TokenReviewModel::savingChanged);
        connect(manager, &CaptureManager::captureSaveErrorChanged, this, &TokenReviewModel::savingChanged);
        connect(manager, &CaptureManager::libraryStoreChanged, this, &TokenReviewModel::watchLibrary);
        if (manager->state() == CaptureManager::CaptureState::reviewing)
            takeReview(manager->review());
        prepareOnAppear(); // the first frame already shows the upload's choices
    }
    watchLibrary();
    Q_EMIT captureManagerChanged();
    Q_EMIT uploadTypeChanged();
    Q_EMIT projectsChanged();
    Q_EMIT savingChanged();
}

LibraryStore *TokenReviewModel::libraryStore() const
{
    if (m_libraryStore)
        return m_libraryStore;
    return m_manager ? m_manager->libraryStore() : nullptr;
}

void TokenReviewModel::setLibraryStore(LibraryStore *store)
{
    if (m_libraryStore == store)
        return;
    m_libraryStore = store;
    watchLibrary();
    Q_EMIT libraryStoreChanged();
}

// The custom categories follow the library's projects.
void TokenReviewModel::watchLibrary()
{
    disconnect(m_libraryConnection);
    if (LibraryStore *store = libraryStore()) {
        m_libraryConnection = connect(store, &LibraryStore::projectsChanged, this, [this] {
            Q_EMIT customCategoriesChanged();
            Q_EMIT selectedCategoryChanged(); // its icon may come from a custom category
        });
    }
    Q_EMIT customCategoriesChanged();
}

CloudSyncService *TokenReviewModel::cloudSyncService() const
{
    if (m_cloudSync)
        return m_cloudSync;
    return m_manager ? m_manager->cloudSyncService() : nullptr;
}

void TokenReviewModel::setCloudSyncService(CloudSyncService *service)
{
    if (m_cloudSync == service)
        return;
    m_cloudSync = service;
    Q_EMIT cloudSyncServiceChanged();
}

PortfolioService *TokenReviewModel::portfolioService() const
{
    return m_portfolioService ? m_portfolioService.data() : &PortfolioService::shared();
}

void TokenReviewModel::setPortfolioService(PortfolioService *service)
{
    if (m_portfolioService == service)
        return;
    m_portfolioService = service;
    Q_EMIT portfolioServiceChanged();
}

void TokenReviewModel::takeReview(const CaptureManager::Review &review)
{
    setName(review.name);
    selectCategory(review.category);
    m_tokens = review.tokens;
    Q_EMIT paletteChanged();
    Q_EMIT styleChanged();
    setNote(review.note.value_or(QString()));
    setTags(review.tags);
}

// MARK: The form

void TokenReviewModel::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void TokenReviewModel::setNote(const QString &note)
{
    if (m_note == note)
        return;
    m_note = note;
    Q_EMIT noteChanged();
}

void TokenReviewModel::setIsPublic(bool isPublic)
{
    if (m_isPublic == isPublic)
        return;
    m_isPublic = isPublic;
    Q_EMIT isPublicChanged();
}

bool TokenReviewModel::isPortfolio() const
{
    return m_manager && m_manager->uploadType() == CaptureManager::UploadType::portfolio;
}

QString TokenReviewModel::noteLabel() const
{
    return isPortfolio() ? QStringLiteral("Description") : QStringLiteral("Why you like it");
}

QString TokenReviewModel::notePlaceholder() const
{
    return isPortfolio() ? QStringLiteral("Describe this work…") : QStringLiteral("What caught your eye?");
}

void TokenReviewModel::setShowFullScreenshot(bool show)
{
    if (m_showFullScreenshot == show)
        return;
    m_showFullScreenshot = show;
    Q_EMIT showFullScreenshotChanged();
}

void TokenReviewModel::toggleFullScreenshot()
{
    setShowFullScreenshot(!m_showFullScreenshot);
}

// MARK: Appearing

void TokenReviewModel::appear()
{
    prepareOnAppear();
    if (isPortfolio()) {
        runProjectsLoad(QPointer<TokenReviewModel>(this),
                        QPointer<PortfolioService>(portfolioService()));
    } else {
        loadCollections();
    }
}

void TokenReviewModel::prepareOnAppear()
{
    if (!m_manager)
        return;
    m_selectedCollectionIds = m_manager->selectedCollectionIdsForSave();
    Q_EMIT collectionSelectionChanged();
    m_selectedProjectID = m_manager->activeProjectID();
    if (m_manager->state() == CaptureManager::CaptureState::reviewing) {
        const CaptureManager::Review &review = m_manager->review();
        if (review.projectID)
            m_selectedProjectID = review.projectID;
        setIsPublic(review.isPublic);
    }
}

// MARK: The project picker

QCoro::Task<> TokenReviewModel::runProjectsLoad(QPointer<TokenReviewModel> self, QPointer<PortfolioService> service)
{
    if (!service)
        co_return;
    const PortfolioService::Result<QList<PortfolioProject>> loaded = co_await service->fetchProjects();
    if (!self)
        co_return;
    if (loaded)
        self->m_portfolioProjects = *loaded;
    else
        self->m_projectsError = projectsFailedMessage();
    Q_EMIT self->projectsChanged();
}

QVariantList TokenReviewModel::projects() const
{
    const std::optional<PortfolioProject> selected = m_manager ? m_manager->selectedPortfolioProject() : std::nullopt;
    QVariantList out;
    for (const PortfolioProject &project : m_portfolioProjects) {
        out.append(QVariantMap{{QStringLiteral("id"), UuidText::lower(project.id)},
                               {QStringLiteral("title"), project.title},
                               {QStringLiteral("isSelected"), selected && selected->id == project.id}});
    }
    return out;
}

QString TokenReviewModel::selectedProjectTitle() const
{
    if (!m_manager || !m_manager->selectedPortfolioProject())
        return {};
    return m_manager->selectedPortfolioProject()->title;
}

void TokenReviewModel::selectPortfolioProject(const QString &id)
{
    const std::optional<QUuid> wanted = UuidText::parse(id);
    if (!m_manager || !wanted)
        return;
    for (const PortfolioProject &project : std::as_const(m_portfolioProjects)) {
        if (project.id == *wanted) {
            m_manager->setSelectedPortfolioProject(project);
            return;
        }
    }
}

// MARK: Collections

void TokenReviewModel::loadCollections()
{
    setCollectionsState(true, std::nullopt);
    runCollectionsLoad(QPointer<TokenReviewModel>(this), m_manager);
}

QCoro::Task<> TokenReviewModel::runCollectionsLoad(QPointer<TokenReviewModel> self, QPointer<CaptureManager> manager)
{
    CollectionService *service = manager ? manager->collectionService() : &CollectionService::shared();
    const CollectionService::Result<QList<Collection>> loaded = co_await service->fetchAllCollections();
    if (!self)
        co_return;
    if (loaded) {
        self->m_availableCollections = *loaded;
        Q_EMIT self->collectionSelectionChanged(); // the summary names what has loaded
        self->setCollectionsState(false, std::nullopt);
    } else {
        self->setCollectionsState(false, collectionsFailedMessage());
    }
}

void TokenReviewModel::setCollectionsState(bool loading, const std::optional<QString> &error)
{
    m_isLoadingCollections = loading;
    m_collectionsError = error;
    Q_EMIT collectionsChanged();
}

QVariantList TokenReviewModel::collections() const
{
    QVariantList out;
    for (const Collection &collection : m_availableCollections) {
        out.append(QVariantMap{{QStringLiteral("id"), UuidText::lower(collection.id)},
                               {QStringLiteral("name"), collection.name}});
    }
    return out;
}

QStringList TokenReviewModel::selectedCollectionIdList() const
{
    QStringList ids;
    for (const QUuid &id : m_selectedCollectionIds)
        ids.append(UuidText::lower(id));
    ids.sort();
    return ids;
}

void TokenReviewModel::toggleCollection(const QString &id)
{
    const std::optional<QUuid> collection = UuidText::parse(id);
    if (!collection)
        return;
    if (!m_selectedCollectionIds.remove(*collection))
        m_selectedCollectionIds.insert(*collection);
    Q_EMIT collectionSelectionChanged();
}

void TokenReviewModel::setShowCollectionPicker(bool show)
{
    if (m_showCollectionPicker == show)
        return;
    m_showCollectionPicker = show;
    Q_EMIT showCollectionPickerChanged();
}

QString TokenReviewModel::collectionsSummary() const
{
    return collectionsSummary(m_selectedCollectionIds, m_availableCollections);
}

QString TokenReviewModel::collectionsSummary(const QSet<QUuid> &selected, const QList<Collection> &available)
{
    const qsizetype n = selected.size();
    if (n == 0)
        return noSelectionSummary();
    QStringList names;
    for (const Collection &collection : available) {
        if (selected.contains(collection.id))
            names.append(collection.name);
    }
    if (names.size() == n)
        return names.join(QStringLiteral(", "));
    return QStringLiteral("%1 collection%2 selected").arg(n).arg(n == 1 ? QString() : QStringLiteral("s"));
}
