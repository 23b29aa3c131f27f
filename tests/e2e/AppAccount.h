#pragma once

#include "BackendClient.h"
#include "MemorySessionStorage.h"
#include "ServiceFixture.h"

#include <QCoroTask>
#include <QDebug>

#include <memory>

// The app's backend client for a new account on the local service, signed in.
namespace AppAccount {

template<typename T>
T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

inline std::unique_ptr<BackendClient> signUp(ServiceFixture &fixture, const QString &email)
{
    ServiceEndpoints endpoints;
    endpoints.backendProjectURL = fixture.url();
    endpoints.backendAnonKey = fixture.anonKey();
    BackendOptions options;
    options.clock = &fixture.clock;
    auto app = std::make_unique<BackendClient>(endpoints, std::make_shared<MemorySessionStorage>(), options);
    const auto signedUp = await(app->auth()->signUp(email, QStringLiteral("secret-pass")));
    if (!signedUp)
        qWarning() << "sign-up failed:" << signedUp.error().message;
    return app;
}

} // namespace AppAccount
