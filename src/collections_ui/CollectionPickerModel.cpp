#include "CollectionPickerModel.h"

#include "CountPhrase.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "TextTrim.h"
#include "UuidText.h"

#include <algorithm>

namespace {

const QString saveFailureTitle = QStringLiteral("Couldn't save");

} // namespace

CollectionPickerModel::CollectionPickerModel(QObject *parent)
    : SheetController(parent)
{
}

CollectionPickerModel::~CollectionPickerModel()
{
    m_loadCancel.cancel();
}

QString CollectionPickerModel::sampleId() const
{
    return m_sampleId ? UuidText::upper(*m_sampleId) : QString();
}

void CollectionPickerModel::setSampleId(const QString &id)
{
    const std::optional<QUuid> parsed = UuidText::parse(id);
    if (parsed == m_sampleId)
        return;
    m_sampleId = parsed;
    Q_EMIT sampleIdChanged();
}

QVariantList CollectionPickerModel::collections() const
{
    QVariantList rows;
    for (const Collection &collection : m_collections) {
        rows.append(QVariantMap{{QStringLiteral("id"), UuidText::upper(collection.id)},
                                {QStringLiteral("name"), collection.name},
                                {QStringLiteral("countText"), CountPhrase::of(collection.itemCount, QStringLiteral("item"))}});
    }
    return rows;
}

QStringList CollectionPickerModel::selectedIds() const
{
    QStringList ids;
    for (const QUuid &id : inListOrder(m_selected))
        ids.append(UuidText::upper(id));
    return ids;
}

bool CollectionPickerModel::canSave() const
{
    return !m_isLoading && !m_isSaving && m_selected != m_initial;
}

QString CollectionPickerModel::saveButtonTitle() const
{
    return saveButtonTitle(m_selected, m_initial);
}

QString CollectionPickerModel::saveButtonTitle(const QSet<QUuid> &selected, const QSet<QUuid> &initial)
{
    const qsizetype additions = (selected - initial).size();
    if (additions == 1)
        return QStringLiteral("Save to Collection");
    if (additions > 1)
        return QStringLiteral("Save to Collections");
    return selected == initial ? QStringLiteral("Save") : QStringLiteral("Update");
}

void CollectionPickerModel::setNewCollectionName(const QString &name)
{
    if (name == m_newCollectionName)
        return;
    m_newCollectionName = name;
    Q_EMIT stateChanged();
}

bool CollectionPickerModel::canCreate() const
{
    return !m_isSubmittingNew && !TextTrim::spacesAndTabs(m_newCollectionName).isEmpty();
}

QList<QUuid> CollectionPickerModel::inListOrder(const QSet<QUuid> &ids) const
{
    QList<QUuid> ordered;
    for (const Collection &collection : m_collections) {
        if (ids.contains(collection.id) && !ordered.contains(collection.id))
            ordered.append(collection.id);
    }
    QList<QUuid> rest;
    for (const QUuid &id : ids) {
        if (!ordered.contains(id))
            rest.append(id);
    }
    std::sort(rest.begin(), rest.end(), [](const QUuid &a, const QUuid &b) {
        return UuidText::upper(a) < UuidText::upper(b);
    });
    return ordered + rest;
}

// MARK: Loading

void CollectionPickerModel::load()
{
    m_loadCancel.cancel();
    m_loadCancel = CancelToken::create();
    if (!m_collectionService || !m_sampleId) {
        m_isLoading = false;
        Q_EMIT stateChanged();
        return;
    }
    m_isLoading = true;
    Q_EMIT stateChanged();
    loadAll(this, m_collectionService, *m_sampleId, m_loadCancel);
}

QCoro::Task<> CollectionPickerModel::loadAll(Self self, Service service, QUuid sampleId, CancelToken cancel)
{
    // Both requests run at once; the list is awaited first.
    QCoro::Task<CollectionService::Result<QList<Collection>>> listing = service->fetchAllCollections(cancel);
    QCoro::Task<CollectionService::Result<QSet<QUuid>>> containing = service->fetchCollectionIDsContainingSample(sampleId);
    const CollectionService::Result<QList<Collection>> all = co_await std::move(listing);
    const CollectionService::Result<QSet<QUuid>> memberships = co_await std::move(containing);
    if (!self || cancel.isCancelled())
        co_return;
    if (all && memberships) {
        self->m_collections = *all;
        self->m_selected = *memberships;
        self->m_initial = *memberships;
    } else {
        self->m_collections.clear();
        self->m_selected.clear();
        self->m_initial.clear();
    }
    self->m_isLoading = false;
    Q_EMIT self->collectionsChanged();
    Q_EMIT self->stateChanged();
}

// MARK: Rows and the inline form

void CollectionPickerModel::toggle(const QString &collectionId)
{
    const std::optional<QUuid> id = UuidText::parse(collectionId);
    if (!id)
        return;
    if (m_selected.contains(*id))
        m_selected.remove(*id);
    else
        m_selected.insert(*id);
    Q_EMIT stateChanged();
}

void CollectionPickerModel::openNewForm()
{
    if (m_isCreatingNew)
        return;
    m_isCreatingNew = true;
    Q_EMIT stateChanged();
}

void CollectionPickerModel::createNew()
{
    const QString name = TextTrim::spacesAndTabs(m_newCollectionName);
    if (name.isEmpty() || m_isSubmittingNew || !m_collectionService)
        return;
    m_isSubmittingNew = true;
    Q_EMIT stateChanged();
    createCollection(this, m_collectionService, m_notifications, name);
}

QCoro::Task<> CollectionPickerModel::createCollection(Self self, Service service,
                                                      QPointer<NotificationCenter> notifications, QString name)
{
    const CollectionService::Result<Collection> created = co_await service->createCollection(name, false);
    if (created && notifications)
        notifications->post(LibraryNotifications::libraryCollectionsDidChange);
    if (!self)
        co_return;
    self->m_isSubmittingNew = false;
    if (!created) {
        self->fail(failureText(created.error()));
        Q_EMIT self->stateChanged();
        co_return;
    }
    self->m_collections.prepend(*created);
    self->m_selected.insert(created->id);
    self->m_isCreatingNew = false;
    self->m_newCollectionName.clear();
    Q_EMIT self->collectionsChanged();
    Q_EMIT self->stateChanged();
}

// MARK: Saving and closing

void CollectionPickerModel::save()
{
    if (!canSave() || !m_collectionService || !m_sampleId)
        return;
    m_isSaving = true;
    Q_EMIT stateChanged();
    saveChanges(this, m_collectionService, m_notifications, *m_sampleId, inListOrder(m_selected - m_initial),
                inListOrder(m_initial - m_selected));
}

QCoro::Task<> CollectionPickerModel::saveChanges(Self self, Service service, QPointer<NotificationCenter> notifications,
                                                 QUuid sampleId, QList<QUuid> additions, QList<QUuid> removals)
{
    std::optional<LibraryFailure> failure;
    if (!additions.isEmpty()) {
        const CollectionService::Result<void> added = co_await service->addSampleToCollections(sampleId, additions);
        if (!added)
            failure = added.error();
    }
    for (const QUuid &collection : removals) {
        if (failure || !service)
            break;
        const CollectionService::Result<void> removed = co_await service->removeSample(sampleId, collection);
        if (!removed)
            failure = removed.error();
    }
    if (!failure && notifications)
        notifications->post(LibraryNotifications::libraryCollectionsDidChange);
    if (!self)
        co_return;
    self->m_isSaving = false;
    if (failure) {
        self->fail(failureText(*failure));
        Q_EMIT self->stateChanged();
        co_return;
    }
    self->m_didChange = true;
    Q_EMIT self->stateChanged();
    self->finish(self->m_didChange);
}

void CollectionPickerModel::cancel()
{
    finish(false);
}

void CollectionPickerModel::finish(bool didChange)
{
    if (m_hasFinished)
        return;
    m_hasFinished = true;
    Q_EMIT finished(didChange);
}

void CollectionPickerModel::fail(const QString &message)
{
    m_errorMessage = message;
    presentFailure(saveFailureTitle, message);
}

void CollectionPickerModel::alertClosed(const QString &message)
{
    if (m_errorMessage != message)
        return;
    m_errorMessage.clear();
    Q_EMIT stateChanged();
}
