// Loading a reference page's sections and following its author.

#include "ReferenceStore.h"

#include "BackendClient.h"
#include "Clock.h"
#include "RealtimeChannel.h"
#include "RealtimeClient.h"
#include "SleepWaiter.h"
#include "UuidText.h"

#include <QCoroSignal>

namespace {

// Failures that come from the store going away end its tasks without a trace.
bool gone(const QPointer<ReferenceStore> &store)
{
    return store.isNull();
}

} // namespace

QCoro::Task<> ReferenceStore::load()
{
    if (!m_services.client)
        co_return;
    const QUuid id = m_entry.id;
    const Self self(this);
    // All six are in flight before the first is awaited; each applies its own answer.
    QCoro::Task<> detail = loadDetail(self, m_services, id, m_life);
    QCoro::Task<> comments = loadComments(self, m_services, id, m_life);
    QCoro::Task<> notes = loadNotes(self, m_services, id, m_life);
    QCoro::Task<> related = loadRelated(self, m_services, id, m_life);
    QCoro::Task<> people = loadSaversAndCollections(self, m_services, id, m_life);
    QCoro::Task<> saved = loadSavedState(self, m_services, id, m_life);
    co_await std::move(detail);
    co_await std::move(comments);
    co_await std::move(notes);
    co_await std::move(related);
    co_await std::move(people);
    co_await std::move(saved);
}

void ReferenceStore::startLoad()
{
    load(); // runs on by itself
    followDiscussion();
}

// MARK: The discussion as others write it

void ReferenceStore::followDiscussion()
{
    if (m_discussionFeed.isValid() || !m_services.client)
        return;
    const Self self(this);
    const Services services = m_services;
    const QUuid id = m_entry.id;
    m_discussionFeed = TaskHandle::start([self, services, id](CancelToken token) { return discussionFeed(self, services, id, token); });
}

QCoro::Task<> ReferenceStore::discussionFeed(Self store, Services services, QUuid id, CancelToken token)
{
    const QPointer<RealtimeClient> realtime = services.client ? services.client->realtime() : nullptr;
    if (!realtime || token.isCancelled())
        co_return;
    const QString design = UuidText::upper(id);
    const QPointer<RealtimeChannel> channel = realtime->channel(QStringLiteral("discussion-") + design.left(8));
    channel->onPostgresChanges({.event = QStringLiteral("*"), .schema = QStringLiteral("public"),
                                .table = QStringLiteral("comments"), .filter = QStringLiteral("sample_id=eq.") + design},
                               [store](const RealtimeChange &) {
                                   if (store)
                                       store->discussionChanged();
                               });
    channel->subscribe();
    SleepWaiterPtr waiter(new SleepWaiter(token));
    co_await qCoro(waiter.get(), &SleepWaiter::done); // changes arrive through the handler meanwhile
    if (realtime && channel)
        realtime->removeChannel(channel);
}

void ReferenceStore::discussionChanged()
{
    m_discussionCatchUp.cancel();
    const Self self(this);
    const Services services = m_services;
    const QUuid id = m_entry.id;
    m_discussionCatchUp
        = TaskHandle::start([self, services, id](CancelToken token) { return catchUpDiscussion(self, services, id, token); });
}

// Comments that arrive together are read once, a moment after the last one.
QCoro::Task<> ReferenceStore::catchUpDiscussion(Self store, Services services, QUuid id, CancelToken token)
{
    Clock *clock = services.client ? services.client->options().clock : nullptr;
    if (!clock)
        co_return;
    const bool waited = co_await clock->sleep(discussionPause, token);
    if (!waited || gone(store))
        co_return;
    QCoro::Task<> comments = loadComments(store, services, id, token);
    co_await std::move(comments);
}

// MARK: Saves

void ReferenceStore::countOwnSave(bool saved)
{
    if (m_detail) {
        m_detail->savesCount = std::max<qint64>(0, m_detail->savesCount + (saved ? 1 : -1));
        Q_EMIT detailChanged();
    }
    loadSavers(Self(this), m_services, m_entry.id, m_life); // runs on by itself
}

QCoro::Task<> ReferenceStore::loadSavers(Self store, Services services, QUuid id, CancelToken cancel)
{
    QCoro::Task<ReferenceService::Result<ReferenceService::Page<ReferencePerson>>> saversTask
        = ReferenceService::fetchSavers(services.client, id, cancel);
    const ReferenceService::Result<ReferenceService::Page<ReferencePerson>> savers = co_await std::move(saversTask);
    if (!gone(store) && savers)
        store->m_related->setSavers(savers->items, savers->total);
}

QCoro::Task<> ReferenceStore::loadDetail(Self store, Services services, QUuid id, CancelToken cancel)
{
    QCoro::Task<ReferenceService::Result<ReferenceService::Detail>> loadedTask = ReferenceService::fetchDetail(services.client, id, cancel);
    const ReferenceService::Result<ReferenceService::Detail> loaded = co_await std::move(loadedTask);
    if (gone(store))
        co_return;
    if (!loaded) {
        store->setLoadError(loadErrorMessage);
        co_return;
    }
    store->setDetail(loaded->detail);
    store->setAuthor(loaded->author, loaded->authorIsPrivate);
    store->setLoadError(std::nullopt);
    const QUuid ownerID = loaded->detail.userID;
    // The user's own design: no follow state, no view.
    if (ownerID == ReferenceService::signedInUser(services.client))
        co_return;
    // A private profile cannot be followed: its follow state is not asked.
    if (loaded->author) {
        QCoro::Task<ReferenceService::Result<bool>> followingTask = ReferenceService::isFollowing(services.client, ownerID, cancel);
        const ReferenceService::Result<bool> following = co_await std::move(followingTask);
        if (gone(store))
            co_return;
        store->setIsFollowing(following ? std::optional<bool>(*following) : std::nullopt);
    }
    QCoro::Task<> view = ReferenceService::recordView(services.client, id, cancel);
    co_await std::move(view);
}

QCoro::Task<> ReferenceStore::loadComments(Self store, Services services, QUuid id, CancelToken cancel)
{
    QCoro::Task<ReferenceService::Result<QList<ReferenceComment>>> loadedTask = ReferenceService::fetchComments(services.client, id, cancel);
    const ReferenceService::Result<QList<ReferenceComment>> loaded = co_await std::move(loadedTask);
    if (gone(store))
        co_return;
    if (loaded) {
        store->m_comments->setComments(*loaded);
        store->m_comments->setError(std::nullopt);
    } else {
        store->m_comments->setError(commentsErrorMessage);
    }
    store->m_comments->setLoaded(true);
}

QCoro::Task<> ReferenceStore::loadNotes(Self store, Services services, QUuid id, CancelToken cancel)
{
    QCoro::Task<ReferenceService::Result<QList<ReferenceNote>>> loadedTask = ReferenceService::fetchNotes(services.client, id, cancel);
    const ReferenceService::Result<QList<ReferenceNote>> loaded = co_await std::move(loadedTask);
    if (gone(store))
        co_return;
    if (loaded) {
        store->m_notes->setNotes(*loaded);
        store->m_notes->setError(std::nullopt);
    } else {
        store->m_notes->setError(notesErrorMessage);
    }
    store->m_notes->setLoaded(true);
}

QCoro::Task<> ReferenceStore::loadRelated(Self store, Services services, QUuid id, CancelToken cancel)
{
    QCoro::Task<ReferenceService::Result<ReferenceService::Related>> loadedTask = ReferenceService::fetchSimilar(services.web, id, cancel);
    const ReferenceService::Result<ReferenceService::Related> loaded = co_await std::move(loadedTask);
    if (gone(store) || !loaded)
        co_return;
    QList<RelatedReference> similar = loaded->similar;
    similar.removeIf([id](const RelatedReference &related) { return related.id == id; });
    store->m_related->setSimilar(similar);
    store->m_related->setByAuthor(loaded->byAuthor);
}

QCoro::Task<> ReferenceStore::loadSaversAndCollections(Self store, Services services, QUuid id, CancelToken cancel)
{
    QCoro::Task<> saversTask = loadSavers(store, services, id, cancel);
    co_await std::move(saversTask);
    if (gone(store))
        co_return;
    QCoro::Task<ReferenceService::Result<ReferenceService::Page<ReferenceCollectionLink>>> collectionsTask
        = ReferenceService::fetchCollections(services.client, id, cancel);
    const ReferenceService::Result<ReferenceService::Page<ReferenceCollectionLink>> collections = co_await std::move(collectionsTask);
    if (gone(store))
        co_return;
    if (collections)
        store->m_related->setCollections(collections->items, collections->total);
}

QCoro::Task<> ReferenceStore::loadSavedState(Self store, Services services, QUuid id, CancelToken cancel)
{
    QCoro::Task<ReferenceService::Result<bool>> savedTask = ReferenceService::isSaved(services.client, id, cancel);
    const ReferenceService::Result<bool> saved = co_await std::move(savedTask);
    if (gone(store))
        co_return;
    store->setIsSaved(saved && *saved);
}

QCoro::Task<> ReferenceStore::toggleFollow()
{
    if (!m_author || !m_isFollowing || !m_services.client)
        co_return;
    // Signed out there is nobody to follow with: nothing changes.
    if (!ReferenceService::signedInUser(m_services.client))
        co_return;
    const Self self(this);
    const bool before = *m_isFollowing;
    setIsFollowing(!before);
    QCoro::Task<ReferenceService::Result<void>> doneTask = ReferenceService::setFollowing(m_services.client, !before, m_author->person.id, m_life);
    const ReferenceService::Result<void> done = co_await std::move(doneTask);
    if (!done && self)
        self->setIsFollowing(before);
}

void ReferenceStore::startToggleFollow()
{
    toggleFollow(); // runs on by itself
}
