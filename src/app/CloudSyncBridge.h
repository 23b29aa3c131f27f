#pragma once

#include "CloudSyncService.h"

#include <QCoroTask>

// The cloud sync controls that the shell calls (start and stop with the account, refresh,
// account state, removal of the legacy offline queue) arrive with the next cloud sync work.
// Until CloudSyncService offers an operation, its call here does nothing; once all of them
// exist, the shell calls the service directly and this bridge goes away.
namespace CloudSyncBridge {

template<typename Sync>
void startSync(Sync *sync, LibraryStore *store)
{
    if constexpr (requires { sync->startSync(store); })
        sync->startSync(store);
}

template<typename Sync>
void stopSync(Sync *sync)
{
    if constexpr (requires { sync->stopSync(); })
        sync->stopSync();
}

template<typename Sync>
void refresh(Sync *sync, bool force)
{
    if constexpr (requires { sync->refresh(force); })
        sync->refresh(force);
}

template<typename Sync>
QCoro::Task<> refreshAccountState(Sync *sync)
{
    if constexpr (requires { sync->refreshAccountState(); })
        co_await sync->refreshAccountState();
    co_return;
}

template<typename Sync = CloudSyncService>
void removeLegacyOfflineQueue()
{
    if constexpr (requires { Sync::removeLegacyOfflineQueue(); })
        Sync::removeLegacyOfflineQueue();
}

} // namespace CloudSyncBridge
