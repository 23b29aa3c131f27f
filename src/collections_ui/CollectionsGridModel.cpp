#include "CollectionsGridModel.h"

#include "LibraryNotifications.h"
#include "SearchFold.h"
#include "UuidText.h"

CollectionsGridModel::CollectionsGridModel(QObject *parent)
    : QObject(parent)
{
    setNotifications(NotificationCenter::defaultCenter());
}

CollectionsGridModel::~CollectionsGridModel()
{
    m_appearance.cancel();
}

void CollectionsGridModel::setCollectionService(CollectionService *service)
{
    if (service == m_collectionService)
        return;
    m_collectionService = service;
    Q_EMIT collectionServiceChanged();
}

void CollectionsGridModel::setSearchQuery(const QString &query)
{
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    Q_EMIT searchQueryChanged();
    Q_EMIT changed();
}

void CollectionsGridModel::setNotifications(NotificationCenter *notifications)
{
    m_observers.setCenter(notifications);
    m_observers.observe({LibraryNotifications::cloudLibraryDidRefresh, LibraryNotifications::libraryCollectionsDidChange},
                        [this] { load(); });
}

CollectionsGridModel::State CollectionsGridModel::state() const
{
    if (!m_loadError.isEmpty() && m_collections.isEmpty())
        return State::Error;
    if (m_isLoading)
        return State::Loading;
    if (filtered(m_collections, m_searchQuery).isEmpty())
        return m_searchQuery.isEmpty() ? State::Empty : State::NoMatch;
    return State::Grid;
}

QList<Collection> CollectionsGridModel::filtered(const QList<Collection> &collections, const QString &query)
{
    if (query.isEmpty())
        return collections;
    const QString folded = SearchFold::folded(query);
    QList<Collection> out;
    for (const Collection &collection : collections) {
        if (SearchFold::folded(collection.name).contains(folded))
            out.append(collection);
    }
    return out;
}

std::optional<QDateTime> CollectionsGridModel::activityDate(const Collection &collection)
{
    if (collection.lastActivityAt)
        return collection.lastActivityAt;
    if (collection.updatedAt)
        return collection.updatedAt;
    return collection.createdAt;
}

QVariantList CollectionsGridModel::cards() const
{
    QVariantList out;
    for (const Collection &collection : filtered(m_collections, m_searchQuery)) {
        QStringList initial;
        if (collection.coverSample && collection.coverSample->screenshotPath)
            initial.append(*collection.coverSample->screenshotPath);
        out.append(QVariantMap{{QStringLiteral("id"), UuidText::upper(collection.id)},
                               {QStringLiteral("title"), collection.name},
                               {QStringLiteral("isPrivate"), !collection.isPublic},
                               {QStringLiteral("itemCount"), int(collection.itemCount)},
                               {QStringLiteral("lastActivityAt"), activityDate(collection).value_or(QDateTime())},
                               {QStringLiteral("initialPreviewPaths"), initial}});
    }
    return out;
}

void CollectionsGridModel::appear()
{
    m_appearance.cancel();
    m_appearance = CancelToken::create();
    start(m_appearance);
}

void CollectionsGridModel::load()
{
    start(CancelToken());
}

void CollectionsGridModel::start(CancelToken cancel)
{
    m_isLoading = m_collections.isEmpty();
    m_loadError.clear();
    m_requestID = QUuid::createUuid();
    Q_EMIT changed();
    if (!m_collectionService) {
        m_isLoading = false;
        Q_EMIT changed();
        return;
    }
    run(this, m_collectionService, m_requestID, cancel);
}

QCoro::Task<> CollectionsGridModel::run(QPointer<CollectionsGridModel> self, QPointer<CollectionService> service,
                                        QUuid request, CancelToken cancel)
{
    const CollectionService::Result<QList<Collection>> loaded = co_await service->fetchAllCollections(cancel);
    if (!self || cancel.isCancelled() || self->m_requestID != request)
        co_return;
    if (loaded)
        self->m_collections = *loaded;
    else
        self->m_loadError = failureMessage;
    self->m_isLoading = false;
    Q_EMIT self->changed();
}
