#pragma once

#include "BackendClient.h"
#include "FakeBackend.h"
#include "JsonAssert.h"
#include "ManualClock.h"
#include "MemorySessionStorage.h"
#include "NotificationCenter.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace LibraryTest {

inline const QString userA = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
inline const QString userB = QStringLiteral("2B3C4D5E-0000-4000-8000-00000000000B");

// A UUID in upper-case text ending in `n`.
inline QString uuid(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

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

inline void await(QCoro::Task<> task)
{
    QCoro::waitFor(std::move(task));
}

using Items = QList<QPair<QString, QString>>;

// A backend client on a fake backend, with user A signed in unless `signedIn` is false, and a
// private notification center that counts posts by name.
struct Fixture
{
    explicit Fixture(bool signedIn = true)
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
        endpoints.backendAnonKey = QStringLiteral("anon-key-for-tests");
        client = std::make_unique<BackendClient>(endpoints, storage, options);
        QObject::connect(&notifications, &NotificationCenter::posted,
                         [this](const QString &name, const QVariant &) { posted.append(name); });
    }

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

    // Holds every request to `path` open until answerHeld(); other unscripted routes get 404.
    void holdRequestsTo(const QString &path)
    {
        fake.setHandler([path](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.path == path)
                return std::nullopt;
            return ScriptedResponse::error(404, QStringLiteral("PGRST"), QStringLiteral("no route"));
        });
    }

    // The requests to the REST table, in order.
    QList<RecordedRequest> tableRequests(const QString &table) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : fake.requests()) {
            if (r.path == QStringLiteral("/rest/v1/") + table)
                out.append(r);
        }
        return out;
    }

    int postCount(const QString &name) const { return int(posted.count(name)); }

    ManualClock clock;
    FakeBackend fake;
    NotificationCenter notifications;
    QStringList posted;
    std::shared_ptr<MemorySessionStorage> storage;
    std::unique_ptr<BackendClient> client;
};

// `count` rows made by `make(index)`.
template<typename Make>
QJsonArray rows(int count, Make make)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(make(i));
    return out;
}

} // namespace LibraryTest
