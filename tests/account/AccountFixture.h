#pragma once

#include "AuthManager.h"
#include "BackendClient.h"
#include "FakeBackend.h"
#include "LibraryNotifications.h"
#include "ManualClock.h"
#include "MemorySessionStorage.h"
#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>
#include <memory>

namespace AccountTest {

inline const QString sessionKey = QStringLiteral("supabase.auth.token");
inline const QString userId = QStringLiteral("5b1e2c3d-4a5b-6c7d-8e9f-a0b1c2d3e4f5");
inline const QString userIdUpper = QStringLiteral("5B1E2C3D-4A5B-6C7D-8E9F-A0B1C2D3E4F5");
inline const QString profileColumns = QStringLiteral("username%2Cdisplay_name%2Cis_profile_public%2Cavatar_path");

inline QJsonObject userJson(const QString &id = userId, const QString &email = QStringLiteral("ann@example.com"),
                            const QString &createdAt = QStringLiteral("2025-05-01T10:00:00Z"),
                            const QJsonObject &metadata = {})
{
    QJsonObject user{{"id", id}, {"created_at", createdAt}, {"user_metadata", metadata}};
    if (!email.isEmpty())
        user.insert("email", email);
    return user;
}

inline QJsonObject tokenAnswer(const QString &access, const QString &refresh, const QJsonObject &user = userJson())
{
    return {{"access_token", access}, {"token_type", "bearer"}, {"expires_in", 3600},
            {"refresh_token", refresh}, {"user", user}};
}

inline QJsonObject profileRow(const QJsonValue &username = "ann", const QJsonValue &displayName = "Ann",
                              const QJsonValue &isPublic = true, const QJsonValue &avatarPath = QJsonValue::Null)
{
    return {{"username", username}, {"display_name", displayName}, {"is_profile_public", isPublic},
            {"avatar_path", avatarPath}};
}

// Runs a task to its end on its own; the result appears in the returned slot.
template<typename T>
std::shared_ptr<std::optional<T>> launch(QCoro::Task<T> task)
{
    auto slot = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> out) -> QCoro::Task<> {
        *out = co_await std::move(t);
    }(std::move(task), slot);
    return slot;
}

inline std::shared_ptr<bool> launch(QCoro::Task<> task)
{
    auto done = std::make_shared<bool>(false);
    [](QCoro::Task<> t, std::shared_ptr<bool> out) -> QCoro::Task<> {
        co_await std::move(t);
        *out = true;
    }(std::move(task), done);
    return done;
}

// Counts the posts of the account phase's change and the phase at each.
struct PhasePosts
{
    explicit PhasePosts(const std::unique_ptr<AuthManager> &manager)
    {
        NotificationCenter::defaultCenter()->observe(LibraryNotifications::authPhaseChanged, &context,
                                                     [this, &manager](const QVariant &) {
                                                         phases.append(manager->phase());
                                                     });
    }
    QObject context;
    QList<AuthManager::AuthPhase> phases;
};

// A fake backend, a client with an in-memory session store, a manual clock and the store.
struct AccountFixture
{
    explicit AccountFixture(bool storedSession = false, const QJsonObject &account = userJson())
        : user(account)
    {
        storage = std::make_shared<MemorySessionStorage>();
        if (storedSession)
            storeSession(tokenAnswer("stored-access", "stored-refresh", user));
        BackendOptions options;
        options.clock = &clock;
        options.autoRefreshToken = false;
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = fake.url();
        endpoints.backendAnonKey = QStringLiteral("anon-key-for-tests");
        client = std::make_unique<BackendClient>(endpoints, storage, options);
    }

    void storeSession(QJsonObject session)
    {
        session.insert("expires_at", clock.now().toSecsSinceEpoch() + 3600);
        storage->values.insert(sessionKey, QJsonDocument(session).toJson(QJsonDocument::Compact));
    }

    // The standing answers of a healthy service; an empty row leaves "profiles" unanswered.
    void answerNormally(const QJsonObject &row = profileRow())
    {
        fake.on("POST", "/auth/v1/token", ScriptedResponse::json(tokenAnswer("fresh-access", "fresh-refresh", user)));
        if (!row.isEmpty())
            fake.on("GET", "/rest/v1/profiles", ScriptedResponse::json(row));
        fake.on("POST", "/rest/v1/rpc/record_platform_session", ScriptedResponse::empty(204));
        fake.on("POST", "/auth/v1/logout", ScriptedResponse::empty(204));
    }

    AuthManager *start()
    {
        manager = std::make_unique<AuthManager>(client.get(), &clock);
        return manager.get();
    }

    // With a stored session (see the constructor): the store once the bootstrap made it ready
    // and recorded the platform session; the requests so far are taken.
    AuthManager *startReady(const QJsonObject &row = profileRow())
    {
        answerNormally(row);
        start();
        const bool ready = settle([this] {
            // once by the bootstrap, once more for the refresh's TOKEN_REFRESHED
            return manager->phase() == AuthManager::AuthPhase::ready
                   && fake.requestsTo("POST", "/rest/v1/rpc/record_platform_session").size() == 2;
        });
        fake.takeRequests();
        return ready ? manager.get() : nullptr;
    }

    // Lets events run (the fake backend answers over loopback) and the manual clock move on in
    // `stepMs` steps until `done` holds.
    bool settle(const std::function<bool()> &done, qint64 stepMs = 50, int rounds = 2000)
    {
        for (int i = 0; i < rounds; ++i) {
            if (done())
                return true;
            QTest::qWait(2);
            if (stepMs > 0)
                clock.advance(stepMs);
        }
        return done();
    }

    QJsonObject user;
    ManualClock clock;
    FakeBackend fake;
    std::shared_ptr<MemorySessionStorage> storage;
    std::unique_ptr<BackendClient> client;
    std::unique_ptr<AuthManager> manager;
};

} // namespace AccountTest
