#pragma once

#include "CloudSyncService.h"
#include "FakeBackendSession.h"
#include "FakeNetworkPathMonitor.h"
#include "JsonAssert.h"
#include "LibraryStore.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"

#include <QTemporaryDir>

#include <memory>

namespace SyncTest {

inline const QString userA = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
inline const QString userB = QStringLiteral("2B3C4D5E-0000-4000-8000-00000000000B");

using FakeBackendSession::await;
using FakeBackendSession::sessionJson;

// A sync service on a fake backend with user A signed in (unless `signedIn` is false), a
// manual clock, private user defaults and notification center, and a library store.
struct Fixture : FakeBackendSession::Session
{
    explicit Fixture(bool signedIn = true)
        : Session(signedIn ? userA : QString())
        , defaults(dir.filePath(QStringLiteral("defaults.ini")))
    {
        service = std::make_unique<CloudSyncService>(*client, clock, defaults, notifications);
        service->setNetworkPathMonitorFactory([this] {
            auto monitor = std::make_unique<FakeNetworkPathMonitor>();
            monitors.append(monitor.get());
            return monitor;
        });
    }

    QTemporaryDir dir;
    UserDefaults defaults;
    NotificationCenter notifications;
    LibraryStore library;
    std::unique_ptr<CloudSyncService> service;
    QList<QPointer<FakeNetworkPathMonitor>> monitors;
};

} // namespace SyncTest
