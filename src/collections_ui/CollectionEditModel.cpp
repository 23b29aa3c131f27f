#include "CollectionEditModel.h"

#include "BackendClient.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "UuidText.h"

#include <QJsonObject>

CollectionEditModel::CollectionEditModel(QObject *parent)
    : SheetController(parent)
{
}

void CollectionEditModel::setCollection(const QVariant &collection)
{
    if (collection.canConvert<Collection>())
        setCollection(collection.value<Collection>());
}

void CollectionEditModel::setCollection(const Collection &collection)
{
    m_collection = collection;
    m_name = collection.name;
    m_description = collection.description.value_or(QString());
    m_isPublic = collection.isPublic;
    m_saveError.clear();
    Q_EMIT collectionChanged();
    Q_EMIT stateChanged();
}

void CollectionEditModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT stateChanged();
}

void CollectionEditModel::setDescription(const QString &description)
{
    if (description == m_description)
        return;
    m_description = description;
    Q_EMIT stateChanged();
}

void CollectionEditModel::setIsPublic(bool isPublic)
{
    if (isPublic == m_isPublic)
        return;
    m_isPublic = isPublic;
    Q_EMIT stateChanged();
}

bool CollectionEditModel::hasChanges() const
{
    return trimmedName() != m_collection.name || m_description != m_collection.description.value_or(QString())
           || m_isPublic != m_collection.isPublic;
}

bool CollectionEditModel::canSave() const
{
    return !trimmedName().isEmpty() && hasChanges() && !m_isSaving;
}

QString CollectionEditModel::saveButtonTitle() const
{
    return m_isSaving ? QStringLiteral("Saving…") : QStringLiteral("Save");
}

QString CollectionEditModel::visibilityDetail() const
{
    return m_isPublic ? QStringLiteral("Anyone can find and follow it.") : QStringLiteral("Only you can see it.");
}

void CollectionEditModel::saveIfChanged()
{
    if (hasChanges())
        save();
}

void CollectionEditModel::save()
{
    if (trimmedName().isEmpty() || m_isSaving || !m_collectionService)
        return;
    m_isSaving = true;
    m_saveError.clear();
    Q_EMIT stateChanged();
    Collection edited = m_collection;
    edited.name = trimmedName();
    edited.description = m_description.isEmpty() ? std::nullopt : std::optional<QString>(m_description);
    edited.isPublic = m_isPublic;
    write(this, m_collectionService, m_notifications, edited);
}

QCoro::Task<> CollectionEditModel::write(QPointer<CollectionEditModel> self, QPointer<CollectionService> service,
                                         QPointer<NotificationCenter> notifications, Collection edited)
{
    // The description goes out as typed, an empty one as "".
    const QJsonObject values{{QStringLiteral("name"), edited.name},
                             {QStringLiteral("description"), edited.description.value_or(QString())},
                             {QStringLiteral("is_public"), edited.isPublic}};
    const TableQuery update = service->client()
                                  .from(QStringLiteral("collections"))
                                  .update(values)
                                  .eq(QStringLiteral("id"), UuidText::upper(edited.id))
                                  .select(QStringLiteral("id"));
    const BackendResult result = co_await update.execute();
    const bool stored = result && result->rows.size() == 1;
    if (!self) {
        if (stored && notifications)
            notifications->post(LibraryNotifications::libraryCollectionsDidChange);
        co_return;
    }
    self->m_isSaving = false;
    if (!stored) {
        self->m_saveError = failureMessage;
        Q_EMIT self->stateChanged();
        co_return;
    }
    Q_EMIT self->stateChanged();
    Q_EMIT self->saved(QVariant::fromValue(edited));
    if (notifications)
        notifications->post(LibraryNotifications::libraryCollectionsDidChange);
    if (self)
        Q_EMIT self->finished();
}
