#include "InboxStore.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "Clock.h"
#include "LibraryPaging.h"
#include "RealtimeChannel.h"
#include "RealtimeClient.h"
#include "ReferenceService.h"
#include "SleepWaiter.h"
#include "UuidText.h"

#include <QCoroSignal>

InboxStore::InboxStore(BackendClient *client, QObject *parent)
    : QObject(parent)
    , m_client(client)
{
}

InboxStore &InboxStore::shared()
{
    static InboxStore *const instance = new InboxStore(&backendClient()); // lives until exit
    return *instance;
}

std::optional<QUuid> InboxStore::signedInUser() const
{
    return m_client ? LibraryPaging::signedInUserID(*m_client) : std::nullopt;
}

QString InboxStore::loadFailureSentence()
{
    return QStringLiteral("Your notifications didn’t load. Check your connection and try again.");
}

void InboxStore::setItems(const QList<InboxItem> &items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

void InboxStore::setUnreadCount(int count)
{
    if (m_unreadCount == count)
        return;
    m_unreadCount = count;
    Q_EMIT unreadCountChanged();
}

void InboxStore::setLoaded(bool loaded)
{
    if (m_loaded == loaded)
        return;
    m_loaded = loaded;
    Q_EMIT loadedChanged();
}

void InboxStore::setLoadError(const std::optional<QString> &error)
{
    if (m_loadError == error)
        return;
    m_loadError = error;
    Q_EMIT loadErrorChanged();
}

void InboxStore::setFollowingIDs(const QSet<QUuid> &ids)
{
    if (m_followingIDs == ids)
        return;
    m_followingIDs = ids;
    Q_EMIT followingIDsChanged();
}

void InboxStore::setPendingFollowIDs(const QSet<QUuid> &ids)
{
    if (m_pendingFollowIDs == ids)
        return;
    m_pendingFollowIDs = ids;
    Q_EMIT pendingFollowIDsChanged();
}

InboxStore::Ticket InboxStore::ticket() const
{
    return Ticket{const_cast<InboxStore *>(this), m_epoch, signedInUser()};
}

void InboxStore::reset()
{
    ++m_epoch;
    m_feed.cancel();
    m_catchUp.cancel();
    setItems({});
    setUnreadCount(0);
    setLoaded(false);
    setLoadError(std::nullopt);
    setFollowingIDs({});
}

QCoro::Task<> InboxStore::load()
{
    const Ticket current = ticket();
    if (!current.user)
        co_return;
    QCoro::Task<> loading = loadFor(current, m_client);
    co_await std::move(loading);
}

void InboxStore::followNewNotifications()
{
    const Ticket current = ticket();
    if (!current.user || !m_client)
        return;
    m_feed.cancel();
    const QPointer<BackendClient> client = m_client;
    m_feed = TaskHandle::start([current, client](CancelToken token) { return feedFor(current, client, token); });
}

// The account's own channel of the change feed, for as long as the token lasts.
QCoro::Task<> InboxStore::feedFor(Ticket ticket, QPointer<BackendClient> client, CancelToken token)
{
    const QPointer<RealtimeClient> realtime = client ? client->realtime() : nullptr;
    if (!realtime || token.isCancelled())
        co_return;
    const QString user = UuidText::upper(*ticket.user);
    const QPointer<RealtimeChannel> channel = realtime->channel(QStringLiteral("inbox-") + user.left(8));
    channel->onPostgresChanges({.event = QStringLiteral("*"), .schema = QStringLiteral("public"),
                                .table = QStringLiteral("notifications"), .filter = QStringLiteral("recipient_id=eq.") + user},
                               [ticket](const RealtimeChange &) {
                                   if (ticket.live())
                                       ticket.store->notificationsChanged();
                               });
    channel->subscribe();
    SleepWaiterPtr waiter(new SleepWaiter(token));
    co_await qCoro(waiter.get(), &SleepWaiter::done); // changes arrive through the handler meanwhile
    if (realtime && channel)
        realtime->removeChannel(channel);
}

void InboxStore::notificationsChanged()
{
    m_catchUp.cancel();
    const Ticket current = ticket();
    const QPointer<BackendClient> client = m_client;
    m_catchUp = TaskHandle::start([current, client](CancelToken token) { return catchUp(current, client, token); });
}

QCoro::Task<> InboxStore::catchUp(Ticket ticket, QPointer<BackendClient> client, CancelToken token)
{
    Clock *clock = client ? client->options().clock : nullptr;
    if (!clock)
        co_return;
    const bool waited = co_await clock->sleep(arrivalPause, token);
    if (!waited || !ticket.live())
        co_return;
    QCoro::Task<> counting = countFor(ticket, client);
    co_await std::move(counting);
    if (!ticket.live() || !ticket.store->loaded())
        co_return;
    QCoro::Task<> loading = loadFor(ticket, client);
    co_await std::move(loading);
}

QCoro::Task<> InboxStore::refreshUnreadCount()
{
    const Ticket current = ticket();
    if (!current.user)
        co_return;
    QCoro::Task<> counting = countFor(current, m_client);
    co_await std::move(counting);
}

QCoro::Task<> InboxStore::countFor(Ticket ticket, QPointer<BackendClient> client)
{
    if (!client)
        co_return;
    const TableQuery query = client->from(QStringLiteral("notifications"))
                                 .select(QStringLiteral("id"))
                                 .count()
                                 .head()
                                 .eq(QStringLiteral("recipient_id"), UuidText::upper(*ticket.user))
                                 .eq(QStringLiteral("is_read"), QStringLiteral("false"));
    const BackendResult answer = co_await query.execute();
    if (answer && answer->count && ticket.live())
        ticket.store->setUnreadCount(int(*answer->count));
}

void InboxStore::markRead(const InboxItem &item)
{
    if (item.isRead)
        return;
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&item](const InboxItem &own) { return own.id == item.id; });
    if (found == m_items.end() || found->isRead) // a stale copy of a row read meanwhile counts once
        return;
    found->isRead = true;
    Q_EMIT itemsChanged();
    setUnreadCount(std::max(m_unreadCount - 1, 0));
    sendMarkRead(m_client, item.id); // runs on by itself; its outcome is ignored
}

QCoro::Task<> InboxStore::sendMarkRead(QPointer<BackendClient> client, QUuid notificationID)
{
    if (!client)
        co_return;
    const TableQuery update = client->from(QStringLiteral("notifications"))
                                  .update(QJsonObject{{QStringLiteral("is_read"), true}})
                                  .eq(QStringLiteral("id"), UuidText::upper(notificationID));
    const BackendResult answer = co_await update.execute();
    Q_UNUSED(answer);
}

QCoro::Task<> InboxStore::markAllRead()
{
    const Ticket current = ticket();
    if (!current.user)
        co_return;
    const QList<InboxItem> before = m_items;
    const int unreadBefore = m_unreadCount;
    QList<InboxItem> read = m_items;
    for (InboxItem &item : read)
        item.isRead = true;
    setItems(read);
    setUnreadCount(0);
    QCoro::Task<> marking = markAllReadFor(current, m_client, before, unreadBefore);
    co_await std::move(marking);
}

QCoro::Task<> InboxStore::markAllReadFor(Ticket ticket, QPointer<BackendClient> client, QList<InboxItem> before,
                                         int unreadBefore)
{
    if (!client)
        co_return;
    const TableQuery update = client->from(QStringLiteral("notifications"))
                                  .update(QJsonObject{{QStringLiteral("is_read"), true}})
                                  .eq(QStringLiteral("recipient_id"), UuidText::upper(*ticket.user))
                                  .eq(QStringLiteral("is_read"), QStringLiteral("false"));
    const BackendResult answer = co_await update.execute();
    if (!answer && ticket.live()) {
        ticket.store->setItems(before);
        ticket.store->setUnreadCount(unreadBefore);
    }
}

QCoro::Task<> InboxStore::followBack(QUuid personID)
{
    if (m_followingIDs.contains(personID) || m_pendingFollowIDs.contains(personID))
        co_return;
    m_pendingFollowIDs.insert(personID);
    Q_EMIT pendingFollowIDsChanged();
    QCoro::Task<> following = followFor(ticket(), m_client, personID);
    co_await std::move(following);
}

QCoro::Task<> InboxStore::followFor(Ticket ticket, QPointer<BackendClient> client, QUuid personID)
{
    QCoro::Task<ReferenceService::Result<void>> follow = ReferenceService::setFollowing(client, true, personID, {});
    const ReferenceService::Result<void> followed = co_await std::move(follow);
    if (!ticket.store)
        co_return;
    if (followed && ticket.live())
        ticket.store->addFollowing({personID});
    ticket.store->m_pendingFollowIDs.remove(personID);
    Q_EMIT ticket.store->pendingFollowIDsChanged();
}

void InboxStore::addFollowing(const QList<QUuid> &ids)
{
    QSet<QUuid> grown = m_followingIDs;
    for (const QUuid &id : ids)
        grown.insert(id);
    setFollowingIDs(grown);
}
