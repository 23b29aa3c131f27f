// The periodic loop and the realtime change feed that keep a synced library current.
#include "CloudSyncService.h"

#include "BackendClient.h"
#include "Clock.h"
#include "SleepWaiter.h"
#include "UuidText.h"

namespace {

const QStringList realtimeTables{QStringLiteral("samples"),     QStringLiteral("vorla_profiles"),
                                 QStringLiteral("projects"),    QStringLiteral("saves"),
                                 QStringLiteral("collections"), QStringLiteral("portfolio_projects"),
                                 QStringLiteral("portfolio_items")};

// True once the channel is subscribed; false when the subscription failed or `token` was
// cancelled first. A join that timed out is tried again by the channel, so it keeps waiting.
QCoro::Task<bool> subscription(RealtimeChannel *channel, CancelToken token)
{
    if (token.isCancelled())
        co_return false;
    SleepWaiterPtr waiter(new SleepWaiter(token));
    QObject::connect(channel, &RealtimeChannel::statusChanged, waiter.get(),
                     [w = waiter.get()](RealtimeChannelStatus status, const QString &) {
                         if (status == RealtimeChannelStatus::Subscribed)
                             w->finish(true);
                         else if (status == RealtimeChannelStatus::ChannelError || status == RealtimeChannelStatus::Closed)
                             w->finish(false);
                     });
    QObject::connect(channel, &QObject::destroyed, waiter.get(), [w = waiter.get()] { w->finish(false); });
    channel->subscribe();
    const bool subscribed = co_await qCoro(waiter.get(), &SleepWaiter::done);
    co_return subscribed;
}

// Completes when `token` is cancelled.
QCoro::Task<> cancellation(CancelToken token)
{
    if (token.isCancelled())
        co_return;
    SleepWaiterPtr waiter(new SleepWaiter(token));
    co_await qCoro(waiter.get(), &SleepWaiter::done);
}

} // namespace

QString CloudSyncService::realtimeChannelName(const QUuid &userId)
{
    return QStringLiteral("user-data-") + UuidText::upper(userId).left(8);
}

void CloudSyncService::startPeriodicSync()
{
    m_periodicSyncTask.cancel();
    const QPointer<CloudSyncService> self(this);
    Clock *clock = m_clock;
    m_periodicSyncTask = TaskHandle::start([self, clock](CancelToken token) { return periodicLoop(self, clock, token); });
}

QCoro::Task<> CloudSyncService::periodicLoop(QPointer<CloudSyncService> self, Clock *clock, CancelToken token)
{
    while (!token.isCancelled()) {
        co_await clock->sleep(periodicInterval, token, ClockKind::BootTime);
        if (token.isCancelled() || !self || !self->m_accountPresent)
            co_return;
        self->resumePendingAntiSlopPush();
        co_await self->performSync(token);
    }
}

void CloudSyncService::startRealtimeSync()
{
    m_realtimeTask.cancel();
    const QPointer<CloudSyncService> self(this);
    m_realtimeTask = TaskHandle::start([self](CancelToken token) { return realtimeFeed(self, token); });
}

QCoro::Task<> CloudSyncService::realtimeFeed(QPointer<CloudSyncService> self, CancelToken token)
{
    if (!self)
        co_return;
    const std::optional<QUuid> user = self->currentUserId();
    if (!user)
        co_return;
    const QPointer<RealtimeClient> realtime = self->m_client->realtime();
    const QPointer<RealtimeChannel> channel = realtime->channel(realtimeChannelName(*user));
    const QString filter = QStringLiteral("user_id=eq.") + UuidText::upper(*user);
    for (const QString &table : realtimeTables) {
        channel->onPostgresChanges({.event = QStringLiteral("*"), .schema = QStringLiteral("public"),
                                    .table = table, .filter = filter},
                                   [self, token](const RealtimeChange &) {
                                       if (self && !token.isCancelled())
                                           self->realtimeChangeArrived();
                                   });
    }
    const bool subscribed = co_await subscription(channel, token);
    if (subscribed)
        co_await cancellation(token); // changes arrive through the handlers meanwhile
    if (realtime && channel)
        realtime->removeChannel(channel);
}

void CloudSyncService::realtimeChangeArrived()
{
    m_realtimeDebounceTask.cancel();
    const QPointer<CloudSyncService> self(this);
    Clock *clock = m_clock;
    m_realtimeDebounceTask = TaskHandle::start([self, clock](CancelToken token) { return debounceRefresh(self, clock, token); });
}

QCoro::Task<> CloudSyncService::debounceRefresh(QPointer<CloudSyncService> self, Clock *clock, CancelToken token)
{
    co_await clock->sleep(realtimeDebounce, token, ClockKind::BootTime);
    if (token.isCancelled() || !self)
        co_return;
    self->refresh(false);
}
