#include "NewCollectionModel.h"

#include "Clock.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"

NewCollectionModel::NewCollectionModel(QObject *parent)
    : SheetController(parent)
{
}

void NewCollectionModel::setInitialName(const QString &name)
{
    if (name == m_initialName)
        return;
    m_initialName = name;
    Q_EMIT initialNameChanged();
    setName(name);
}

void NewCollectionModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT stateChanged();
}

void NewCollectionModel::setIsPublic(bool isPublic)
{
    if (isPublic == m_isPublic)
        return;
    m_isPublic = isPublic;
    Q_EMIT stateChanged();
}

void NewCollectionModel::setOffersUpload(bool offers)
{
    if (offers == m_offersUpload)
        return;
    m_offersUpload = offers;
    Q_EMIT stateChanged();
}

bool NewCollectionModel::canCreate() const
{
    return !trimmedName().isEmpty() && !m_isSaving;
}

QString NewCollectionModel::createButtonTitle() const
{
    return m_isSaving ? QStringLiteral("Creating…") : QStringLiteral("Create");
}

QString NewCollectionModel::visibilityDetail() const
{
    return m_isPublic ? QStringLiteral("Anyone can find and follow it.") : QStringLiteral("Only you can see it.");
}

QString NewCollectionModel::createdLine() const
{
    return m_created ? QStringLiteral("“%1” is ready").arg(m_created->name) : QString();
}

void NewCollectionModel::create()
{
    if (!canCreate() || m_created || !m_collectionService)
        return;
    m_isSaving = true;
    m_errorMessage.clear();
    Q_EMIT stateChanged();
    createCollection(this, m_collectionService, m_bindings, m_notifications, trimmedName(), m_isPublic);
}

QCoro::Task<> NewCollectionModel::createCollection(QPointer<NewCollectionModel> self, QPointer<CollectionService> service,
                                                   QPointer<LibraryWindowBindings> bindings, QPointer<NotificationCenter> notifications,
                                                   QString name, bool isPublic)
{
    const CollectionService::Result<Collection> created = co_await service->createCollection(name, isPublic);
    if (created) {
        // The collection exists whether or not the sheet is still open.
        if (bindings)
            bindings->collectionCreated();
        if (notifications)
            notifications->post(LibraryNotifications::libraryCollectionsDidChange);
    }
    if (!self)
        co_return;
    self->m_isSaving = false;
    if (created)
        self->m_created = *created;
    else
        self->m_errorMessage = failureMessage(created.error());
    Q_EMIT self->stateChanged();
}

QString NewCollectionModel::failureMessage(const LibraryFailure &failure)
{
    const BackendError *backend = failure.backendError();
    const bool signedOut = std::holds_alternative<CollectionError>(failure.reason)
                           || (backend && (backend->kind == BackendErrorKind::NotSignedIn || backend->status == 401));
    if (signedOut)
        return QStringLiteral("Couldn’t create the collection: you’re signed out. Sign in again, then try once more.");
    const bool unreadable = std::holds_alternative<DecodingError>(failure.reason)
                            || (backend && backend->kind == BackendErrorKind::InvalidResponse);
    if (unreadable)
        return QStringLiteral("Couldn’t create the collection: the server’s answer could not be read. Try again.");
    if (!backend || backend->kind != BackendErrorKind::Http)
        return QStringLiteral("Couldn’t create the collection. Check your connection and try again.");
    if (backend->status == 409)
        return QStringLiteral("Couldn’t create the collection: you already have one by this name. Try another name.");
    if (backend->status >= 500)
        return QStringLiteral("Couldn’t create the collection: the server ran into a problem. Try again in a moment.");
    return QStringLiteral("Couldn’t create the collection: the server refused it. Check the name and try again.");
}

void NewCollectionModel::uploadDesigns()
{
    if (!m_created || m_handedOn)
        return;
    m_handedOn = true;
    const Collection collection = *m_created;
    QPointer<LibraryWindowBindings> bindings = m_bindings;
    Clock *clock = m_clock;
    Q_EMIT finished();
    handOn(bindings, clock, collection);
}

QCoro::Task<> NewCollectionModel::handOn(QPointer<LibraryWindowBindings> bindings, Clock *clock, Collection collection)
{
    co_await clock->sleep(uploadDelay);
    if (bindings)
        bindings->uploadToNewCollection(collection);
}
