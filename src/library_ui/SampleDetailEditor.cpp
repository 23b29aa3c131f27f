#include "SampleDetailEditor.h"

#include "AlertPresenter.h"
#include "CategoryMenuItems.h"
#include "CloudSyncService.h"
#include "CollectionService.h"
#include "Color.h"
#include "LibraryNotifications.h"
#include "LibraryStore.h"
#include "NotificationCenter.h"
#include "ServiceEndpoints.h"
#include "StyleWording.h"
#include "TextTrim.h"
#include "UuidText.h"
#include "WebHostLink.h"

#include <QCoroTask>

SampleDetailEditor::SampleDetailEditor(QObject *parent)
    : QObject(parent)
{
}

SampleDetailEditor::~SampleDetailEditor() = default;

// MARK: Inputs

void SampleDetailEditor::setLibraryStore(LibraryStore *store)
{
    if (store == m_libraryStore)
        return;
    disconnect(m_samplesConnection);
    disconnect(m_projectsConnection);
    m_libraryStore = store;
    if (store) {
        m_samplesConnection = connect(store, &LibraryStore::samplesChanged, this, &SampleDetailEditor::followStore);
        m_projectsConnection = connect(store, &LibraryStore::projectsChanged, this,
                                       &SampleDetailEditor::customCategoriesChanged);
    }
    Q_EMIT libraryStoreChanged();
    Q_EMIT customCategoriesChanged();
    followStore();
}

NotificationCenter *SampleDetailEditor::notifications() const
{
    return m_notifications ? m_notifications.get() : NotificationCenter::defaultCenter();
}

void SampleDetailEditor::setNotifications(NotificationCenter *center)
{
    if (center == m_notifications)
        return;
    m_notifications = center;
    Q_EMIT servicesChanged();
}

void SampleDetailEditor::setUsername(const QString &username)
{
    if (username == m_username)
        return;
    m_username = username;
    Q_EMIT usernameChanged();
    Q_EMIT shareURLChanged();
}

void SampleDetailEditor::setSampleID(const QString &id)
{
    if (id == m_sampleIDText)
        return;
    m_sampleIDText = id;
    m_sampleID = UuidText::parse(id);
    Q_EMIT sampleIDChanged();
    followStore();
}

// MARK: The record and the store

void SampleDetailEditor::followStore()
{
    const std::optional<Sample> stored
        = m_libraryStore && m_sampleID ? m_libraryStore->sample(*m_sampleID) : std::nullopt;
    if (!stored) {
        if (m_hasSample) {
            m_hasSample = false;
            Q_EMIT hasSampleChanged();
        }
        return;
    }
    if (!m_hasSample) { // opened afresh, as a new editor would be
        m_stored = *stored;
        setSaveError(QString());
        setNewTag(QString());
        showRecord(*stored);
        m_hasSample = true;
        Q_EMIT hasSampleChanged();
        return;
    }
    if (*stored == m_stored)
        return;
    m_stored = *stored;
    if (isDirty() || m_isSaving) // the user's edits stay on screen
        return;
    showRecord(*stored);
}

void SampleDetailEditor::showRecord(const Sample &record)
{
    m_sample = record;
    m_savedSample = record;
    Q_EMIT sampleChanged();
    Q_EMIT shareURLChanged();
}

void SampleDetailEditor::editSample(const Sample &edited)
{
    if (edited == m_sample)
        return;
    m_sample = edited;
    Q_EMIT sampleChanged();
}

void SampleDetailEditor::setName(const QString &name)
{
    Sample edited = m_sample;
    edited.name = name;
    editSample(edited);
}

void SampleDetailEditor::setCategoryName(const QString &name)
{
    Sample edited = m_sample;
    edited.categoryName = name;
    editSample(edited);
}

void SampleDetailEditor::setNote(const QString &note)
{
    Sample edited = m_sample;
    edited.note = note.isEmpty() ? std::nullopt : std::optional<QString>(note);
    editSample(edited);
}

void SampleDetailEditor::setNewTag(const QString &text)
{
    if (text == m_newTag)
        return;
    m_newTag = text;
    Q_EMIT newTagChanged();
}

QString SampleDetailEditor::archiveButtonTitle() const
{
    return m_sample.isArchived ? QStringLiteral("Unarchive") : QStringLiteral("Archive");
}

// MARK: Tags

void SampleDetailEditor::addTag()
{
    const QString typed = TextTrim::spacesAndTabs(m_newTag);
    if (typed.isEmpty())
        return;
    QStringList tags = m_sample.tags();
    for (const QString &piece : typed.split(QLatin1Char(','))) {
        const QString tag = TextTrim::spacesAndTabs(piece);
        if (!tag.isEmpty() && !tags.contains(tag))
            tags.append(tag);
    }
    setTags(tags);
    setNewTag(QString());
}

void SampleDetailEditor::removeTag(const QString &tag)
{
    QStringList tags = m_sample.tags();
    tags.removeAll(tag);
    setTags(tags);
}

void SampleDetailEditor::setTags(const QStringList &tags)
{
    Sample edited = m_sample;
    edited.tagsRaw = tags.isEmpty() ? std::nullopt : std::optional<QString>(tags.join(QStringLiteral(", ")));
    editSample(edited);
}

// MARK: Derived values

QStringList SampleDetailEditor::styleDescriptions() const
{
    return StyleWording::styleDescriptions(m_sample.tokens());
}

QVariantList SampleDetailEditor::colors() const
{
    QVariantList out;
    for (const ColorToken &token : m_sample.tokens().colors) {
        out.append(QVariantMap{{QStringLiteral("id"), UuidText::upper(token.id)},
                               {QStringLiteral("hex"), token.hex},
                               {QStringLiteral("role"), token.role},
                               {QStringLiteral("color"), Color::fromHex(token.hex)}});
    }
    return out;
}

QVariantList SampleDetailEditor::builtInCategories()
{
    return CategoryMenuItems::builtIn();
}

QList<CustomCategory> SampleDetailEditor::customCategories() const
{
    return m_libraryStore ? Project::distinctCustomCategories(m_libraryStore->projects()) : QList<CustomCategory>();
}

QVariantList SampleDetailEditor::customCategoryItems() const
{
    return CategoryMenuItems::custom(customCategories());
}

QUrl SampleDetailEditor::shareURL(const QString &username, const QUuid &id, const QUrl &webHost)
{
    if (username.isEmpty())
        return {};
    return WebHostLink::page(webHost, '/' + QUrl::toPercentEncoding(username) + '/' + UuidText::lower(id).toLatin1());
}

QUrl SampleDetailEditor::shareURL() const
{
    if (!m_hasSample)
        return {};
    return shareURL(m_username, m_sample.id, ServiceEndpoints::current().webHost);
}

QVariantList SampleDetailEditor::memberCollectionItems() const
{
    QVariantList out;
    for (const Collection &collection : m_memberCollections) {
        out.append(QVariantMap{{QStringLiteral("id"), UuidText::upper(collection.id)},
                               {QStringLiteral("name"), collection.name}});
    }
    return out;
}

// MARK: Saving

void SampleDetailEditor::setIsSaving(bool saving)
{
    if (saving == m_isSaving)
        return;
    m_isSaving = saving;
    Q_EMIT isSavingChanged();
}

void SampleDetailEditor::setSaveError(const QString &message)
{
    if (message == m_saveError)
        return;
    m_saveError = message;
    Q_EMIT saveErrorChanged();
}

void SampleDetailEditor::saveChanges()
{
    if (m_isSaving || !m_hasSample)
        return;
    Saving saving(this);
    setSaveError(QString());
    runSave(QPointer<SampleDetailEditor>(this), std::move(saving), m_cloudSync, m_sample, m_savedSample);
}

void SampleDetailEditor::toggleFavorite()
{
    if (m_isSaving)
        return;
    Sample edited = m_sample;
    edited.isFavorite = !edited.isFavorite;
    editSample(edited);
    saveChanges();
}

void SampleDetailEditor::setVisibility(bool isPublic)
{
    if (m_isSaving)
        return;
    Sample edited = m_sample;
    edited.isPublic = isPublic;
    editSample(edited);
    saveChanges();
}

void SampleDetailEditor::toggleArchived()
{
    if (m_isSaving)
        return;
    Sample edited = m_sample;
    edited.isArchived = !edited.isArchived;
    editSample(edited);
    saveChanges();
}

QCoro::Task<> SampleDetailEditor::runSave(QPointer<SampleDetailEditor> self, Saving saving,
                                          QPointer<CloudSyncService> sync, Sample edited, Sample previous)
{
    const Saving held = std::move(saving); // released as the task ends
    bool saved = false;
    if (sync) { // the service puts the answer into the library store, editor or not
        QCoro::Task<CloudSyncService::WriteResult> update = sync->updateSample(edited, previous);
        const CloudSyncService::WriteResult result = co_await std::move(update);
        saved = result.has_value();
    }
    if (self)
        self->finishSave(saved);
}

void SampleDetailEditor::finishSave(bool saved)
{
    if (!saved) {
        setSaveError(saveFailedMessage);
        return;
    }
    const std::optional<Sample> stored
        = m_libraryStore && m_sampleID ? m_libraryStore->sample(*m_sampleID) : std::nullopt;
    if (stored) {
        m_stored = *stored;
        showRecord(*stored);
    }
}

// MARK: Deleting

void SampleDetailEditor::startDelete()
{
    if (m_isSaving || !m_hasSample)
        return;
    runDelete(QPointer<SampleDetailEditor>(this), m_alerts, m_cloudSync, m_sample.id, m_sample.name);
}

QCoro::Task<> SampleDetailEditor::runDelete(QPointer<SampleDetailEditor> self, QPointer<AlertPresenter> alerts,
                                            QPointer<CloudSyncService> sync, QUuid id, QString name)
{
    if (alerts) {
        const QString title = QStringLiteral("Delete \u201C%1\u201D?").arg(name);
        const QString message = QStringLiteral("The design and its screenshot are removed from your library. "
                                               "This can\u2019t be undone.");
        const QString confirmTitle = QStringLiteral("Delete");
        QCoro::Task<bool> question = alerts->confirm(title, message, confirmTitle, true);
        const bool confirmed = co_await std::move(question);
        if (!confirmed || !self || self->m_isSaving)
            co_return;
    }
    const Saving saving(self);
    bool deleted = false;
    if (sync) { // the service takes the design out of the library store, editor or not
        QCoro::Task<CloudSyncService::WriteResult> removal = sync->deleteSample(id);
        const CloudSyncService::WriteResult result = co_await std::move(removal);
        deleted = result.has_value();
    }
    if (self)
        self->finishDelete(deleted);
}

void SampleDetailEditor::finishDelete(bool deleted)
{
    if (!deleted)
        setSaveError(deleteFailedMessage);
}

// MARK: Collections

void SampleDetailEditor::loadMemberCollections()
{
    if (!m_sampleID)
        return;
    runLoad(QPointer<SampleDetailEditor>(this), m_collectionService, *m_sampleID, ++m_loadGeneration);
}

QCoro::Task<> SampleDetailEditor::runLoad(QPointer<SampleDetailEditor> self, QPointer<CollectionService> service,
                                          QUuid id, quint64 generation)
{
    QList<Collection> members;
    if (service) {
        QCoro::Task<CollectionService::Result<QSet<QUuid>>> idsTask = service->fetchCollectionIDsContainingSample(id);
        const CollectionService::Result<QSet<QUuid>> ids = co_await std::move(idsTask);
        if (ids && !ids->isEmpty() && service) { // no membership: no second request
            QCoro::Task<CollectionService::Result<QList<Collection>>> allTask = service->fetchAllCollections();
            const CollectionService::Result<QList<Collection>> all = co_await std::move(allTask);
            for (const Collection &collection : all.value_or(QList<Collection>())) {
                if (ids->contains(collection.id))
                    members.append(collection);
            }
        }
    }
    if (!self || self->m_loadGeneration != generation) // a newer load answers
        co_return;
    self->m_memberCollections = members;
    Q_EMIT self->memberCollectionsChanged();
}

void SampleDetailEditor::removeFromCollection(const QString &collectionID)
{
    const std::optional<QUuid> collection = UuidText::parse(collectionID);
    if (!collection || !m_hasSample)
        return;
    runRemove(QPointer<SampleDetailEditor>(this), m_collectionService, notifications(), m_sample.id, *collection);
}

QCoro::Task<> SampleDetailEditor::runRemove(QPointer<SampleDetailEditor> self, QPointer<CollectionService> service,
                                            QPointer<NotificationCenter> notifications, QUuid sampleID,
                                            QUuid collectionID)
{
    if (!service)
        co_return;
    QCoro::Task<CollectionService::Result<void>> removal = service->removeSample(sampleID, collectionID);
    const CollectionService::Result<void> removed = co_await std::move(removal);
    if (!removed) // silent: the chip stays
        co_return;
    if (notifications)
        notifications->post(LibraryNotifications::libraryCollectionsDidChange);
    if (!self)
        co_return;
    const qsizetype before = self->m_memberCollections.size();
    self->m_memberCollections.removeIf([collectionID](const Collection &c) { return c.id == collectionID; });
    if (self->m_memberCollections.size() != before)
        Q_EMIT self->memberCollectionsChanged();
}
