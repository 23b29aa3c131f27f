#pragma once

#include "BackendClient.h"
#include "MemorySessionStorage.h"
#include "ServiceFixture.h"
#include "AwaitTask.h"

#include <QCoroTask>
#include <QDebug>

#include <memory>

// The app's backend client for a new account on the local service, signed in.
namespace AppAccount {

using ::await;

inline std::unique_ptr<BackendClient> client(ServiceFixture &fixture)
{
    ServiceEndpoints endpoints;
    endpoints.backendProjectURL = fixture.url();
    endpoints.backendAnonKey = fixture.anonKey();
    BackendOptions options;
    options.clock = &fixture.clock;
    return std::make_unique<BackendClient>(endpoints, std::make_shared<MemorySessionStorage>(), options);
}

inline std::unique_ptr<BackendClient> signUp(ServiceFixture &fixture, const QString &email)
{
    std::unique_ptr<BackendClient> app = client(fixture);
    const auto signedUp = await(app->auth()->signUp(email, QStringLiteral("secret-pass")));
    if (!signedUp)
        qWarning() << "sign-up failed:" << signedUp.error().message;
    return app;
}

// The app's backend client for an account made earlier, signed in.
inline std::unique_ptr<BackendClient> signIn(ServiceFixture &fixture, const QString &email)
{
    std::unique_ptr<BackendClient> app = client(fixture);
    const auto signedIn = await(app->auth()->signIn(email, QStringLiteral("secret-pass")));
    if (!signedIn)
        qWarning() << "sign-in failed:" << signedIn.error().message;
    return app;
}

} // namespace AppAccount
