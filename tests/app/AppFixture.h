#pragma once

#include "AccountFixture.h"
#include "AppDelegate.h"
#include "Analytics.h"
#include "InMemoryKeyStore.h"
#include "KeychainStore.h"
#include "RecordingAnalyticsClient.h"
#include "RecordingWindowRouter.h"
#include "UserDefaults.h"
#include "VorlaApp.h"

#include <QTemporaryDir>

namespace AppTest {

using Phase = AuthManager::AuthPhase;

// The application object over a fake backend, a manual clock, private user defaults, an
// in-memory keychain, a recording analytics client and a recording window router.
struct AppFixture
{
    // `router` replaces the recording one (the app's own QmlWindowRouter).
    explicit AppFixture(bool storedSession = false, WindowRouter *router = nullptr)
        : account(storedSession)
    {
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.ini")));
        analytics = std::make_shared<RecordingAnalyticsClient>();
        VorlaAppEnvironment env;
        env.defaults = defaults.get();
        env.clock = &account.clock;
        env.backend = [this] { return account.client.get(); };
        env.keychain = &keychain;
        env.configureAnalytics = [this] { Analytics::setClient(analytics); };
        env.applyDarkAppearance = [] {};
        env.followApplicationState = false;
        env.quit = [this] { ++quitRequests; };
        ServiceEndpoints endpoints = ServiceEndpoints::builtInDefaults();
        endpoints.webHost = account.fake.url();
        endpoints.updateFeedURL = account.fake.url().resolved(QUrl(QStringLiteral("/updates/linux.json")));
        env.endpoints = endpoints;
        app = std::make_unique<VorlaApp>(router ? router : &windows, env);
        // Every completed sign-in registers the skill beacon token.
        account.fake.on(QStringLiteral("POST"), QStringLiteral("/rest/v1/rpc/register_skill_beacon_token"),
                        ScriptedResponse::empty(204));
    }

    ~AppFixture()
    {
        app.reset();
        Analytics::setClient(nullptr);
    }

    // Brings the account to `phase`: awaitingInitialSession right after its creation,
    // bootstrapping with the session refresh held by the backend, ready with a healthy backend,
    // signedOut without a stored session. Needs the fixture built with a stored session for
    // bootstrapping and ready.
    bool enterPhase(Phase phase)
    {
        if (phase == Phase::awaitingInitialSession)
            return app->authManager()->phase() == phase;
        if (phase == Phase::bootstrapping) {
            account.fake.setHandler([](const RecordedRequest &) { return std::nullopt; });
            app->authManager();
            return account.settle([this] { return account.fake.heldCount() > 0; }, 0)
                   && app->authManager()->phase() == phase;
        }
        if (phase == Phase::ready)
            account.answerNormally();
        app->authManager();
        return account.settle([this, phase] { return app->authManager()->phase() == phase; });
    }

    QStringList eventNames() const
    {
        QStringList names;
        for (const auto &capture : analytics->captures())
            names.append(capture.event);
        return names;
    }

    QTemporaryDir dir;
    AccountTest::AccountFixture account;
    std::unique_ptr<UserDefaults> defaults;
    KeychainStore keychain{std::make_shared<InMemoryKeyStore>()};
    std::shared_ptr<RecordingAnalyticsClient> analytics;
    RecordingWindowRouter windows;
    std::unique_ptr<VorlaApp> app;
    int quitRequests = 0;
};

inline bool needsStoredSession(Phase phase)
{
    return phase == Phase::bootstrapping || phase == Phase::ready;
}

} // namespace AppTest

Q_DECLARE_METATYPE(AppTest::Phase)
