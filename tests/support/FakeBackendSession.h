#pragma once

#include "BackendClient.h"
#include "FakeBackend.h"
#include "ManualClock.h"
#include "MemorySessionStorage.h"
#include "AwaitTask.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

// A backend client talking to a FakeBackend, for tests of services that read the signed-in
// user from the client. Header-only: include it from tests that link the backend client.
namespace FakeBackendSession {

using ::await;

inline QJsonObject sessionJson(const QString &userId, qint64 expiresAt)
{
    // The authentication service writes ids in lower case; rows use upper case.
    return {{"access_token", "jwt-" + userId.left(4)}, {"refresh_token", "refresh-" + userId.left(4)},
            {"token_type", "bearer"}, {"expires_in", 3600}, {"expires_at", expiresAt},
            {"user", QJsonObject{{"id", userId.toLower()}, {"email", "someone@example.com"}}}};
}

// A client on a fake backend and a manual clock, with `signedInUser` signed in from the
// stored session (nobody when it is empty).
struct Session
{
    explicit Session(const QString &signedInUser)
    {
        BackendOptions options;
        options.clock = &clock;
        options.autoRefreshToken = false;
        storage = std::make_shared<MemorySessionStorage>();
        if (!signedInUser.isEmpty()) {
            storage->values.insert(QStringLiteral("supabase.auth.token"),
                                   QJsonDocument(sessionJson(signedInUser, clock.now().toSecsSinceEpoch() + 3600))
                                       .toJson());
        }
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = fake.url();
        endpoints.backendAnonKey = QStringLiteral("anon-key-for-tests");
        client = std::make_unique<BackendClient>(endpoints, storage, options);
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

    // Holds every request to `path` open until the fake answers it; other unscripted routes
    // get 404.
    void holdRequestsTo(const QString &path)
    {
        fake.setHandler([path](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.path == path)
                return std::nullopt;
            return ScriptedResponse::error(404, QStringLiteral("PGRST"), QStringLiteral("no route"));
        });
    }

    ManualClock clock;
    FakeBackend fake;
    std::shared_ptr<MemorySessionStorage> storage;
    std::unique_ptr<BackendClient> client;
};

} // namespace FakeBackendSession
