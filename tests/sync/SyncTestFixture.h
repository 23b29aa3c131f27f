#pragma once

#include "BackendClient.h"
#include "CloudSyncService.h"
#include "FakeBackend.h"
#include "FakeNetworkPathMonitor.h"
#include "JsonAssert.h"
#include "LibraryStore.h"
#include "ManualClock.h"
#include "MemorySessionStorage.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <memory>

namespace SyncTest {

inline const QString userA = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
inline const QString userB = QStringLiteral("2B3C4D5E-0000-4000-8000-00000000000B");
inline constexpr auto anonKey = "anon-key-for-tests";

inline QJsonObject sessionJson(const QString &userId, qint64 expiresAt)
{
    // The authentication service writes ids in lower case; rows use upper case.
    return {{"access_token", "jwt-" + userId.left(4)}, {"refresh_token", "refresh-" + userId.left(4)},
            {"token_type", "bearer"}, {"expires_in", 3600}, {"expires_at", expiresAt},
            {"user", QJsonObject{{"id", userId.toLower()}, {"email", "someone@example.com"}}}};
}

template<typename T>
T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// A sync service on a fake backend with user A signed in (unless `signedIn` is false), a
// manual clock, private user defaults and notification center, and a library store.
struct Fixture
{
    explicit Fixture(bool signedIn = true)
        : defaults(dir.filePath(QStringLiteral("defaults.ini")))
    {
        BackendOptions options;
        options.clock = &clock;
        options.autoRefreshToken = false;
        storage = std::make_shared<MemorySessionStorage>();
        if (signedIn) {
            storage->values.insert(QStringLiteral("supabase.auth.token"),
                                   QJsonDocument(sessionJson(userA, clock.now().toSecsSinceEpoch() + 3600)).toJson());
        }
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = fake.url();
        endpoints.backendAnonKey = QString::fromLatin1(anonKey);
        client = std::make_unique<BackendClient>(endpoints, storage, options);
        service = std::make_unique<CloudSyncService>(*client, clock, defaults, notifications);
        service->setNetworkPathMonitorFactory([this] {
            auto monitor = std::make_unique<FakeNetworkPathMonitor>();
            monitors.append(monitor.get());
            return monitor;
        });
    }

    // Signs in as `userId` through the fake's token endpoint.
    void signInAs(const QString &userId)
    {
        fake.on(QStringLiteral("POST"), QStringLiteral("/auth/v1/token"),
                ScriptedResponse::json(sessionJson(userId, clock.now().toSecsSinceEpoch() + 3600)));
        const auto result = await(client->auth()->signIn(QStringLiteral("someone@example.com"), QStringLiteral("pw")));
        QVERIFY(result.has_value());
    }

    void signOut()
    {
        fake.on(QStringLiteral("POST"), QStringLiteral("/auth/v1/logout"), ScriptedResponse::empty(204));
        const auto result = await(client->auth()->signOut());
        QVERIFY(result.has_value());
    }

    // Holds every request to `path` open until answerHeld().
    void holdRequestsTo(const QString &path)
    {
        fake.setHandler([path](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.path == path)
                return std::nullopt;
            return ScriptedResponse::error(404, QStringLiteral("PGRST"), QStringLiteral("no route"));
        });
    }

    QTemporaryDir dir;
    ManualClock clock;
    FakeBackend fake;
    UserDefaults defaults;
    NotificationCenter notifications;
    std::shared_ptr<MemorySessionStorage> storage;
    std::unique_ptr<BackendClient> client;
    LibraryStore library;
    std::unique_ptr<CloudSyncService> service;
    QList<QPointer<FakeNetworkPathMonitor>> monitors;
};

} // namespace SyncTest
