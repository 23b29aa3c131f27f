#include "AccountFixture.h"
#include "JsonAssert.h"

#include <QRegularExpression>
#include <QSignalSpy>

using namespace AccountTest;
using Phase = AuthManager::AuthPhase;

namespace {

// Records the phase after every change notification.
struct PhaseTrail
{
    explicit PhaseTrail(AuthManager *m)
    {
        QObject::connect(m, &AuthManager::phaseChanged, &context, [this, m] { phases.append(m->phase()); });
    }
    QObject context;
    QList<Phase> phases;
};

// Installs the shell's hooks and the neighbours' seams, each writing its name to `log`.
void installHooks(AuthManager *m, QStringList *log)
{
    m->onBootstrap = [m, log]() -> QCoro::Task<> {
        log->append(QStringLiteral("onBootstrap:%1").arg(int(m->phase())));
        co_return;
    };
    m->onSignedOut = [log]() -> QCoro::Task<> {
        log->append(QStringLiteral("onSignedOut"));
        co_return;
    };
    m->setBeforeSignOut([log]() -> QCoro::Task<> {
        log->append(QStringLiteral("beforeSignOut"));
        co_return;
    });
    AccountServices services;
    services.screenshotCacheClearAll = [log]() -> QCoro::Task<> {
        log->append(QStringLiteral("screenshots cleared"));
        co_return;
    };
    services.storageImageCacheRemoveAll = [log] { log->append(QStringLiteral("images cleared")); };
    services.ensureSkillBeaconToken = [log]() -> QCoro::Task<> {
        log->append(QStringLiteral("skill beacon"));
        co_return;
    };
    m->setServices(services);
}

bool hasStoredSession(const AccountFixture &f)
{
    return f.storage->values.contains(sessionKey);
}

} // namespace

class TestAccountSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedSessionBootstrapsToReady()
    {
        AccountFixture f(true);
        f.answerNormally();
        AuthManager *m = f.start();
        PhasePosts posts(f.manager);
        PhaseTrail trail(m);
        QStringList log;
        installHooks(m, &log);

        QVERIFY(f.settle([&] { return f.fake.requestsTo("POST", "/rest/v1/rpc/record_platform_session").size() == 2; }));
        QCOMPARE(trail.phases, (QList<Phase>{Phase::bootstrapping, Phase::ready}));
        QCOMPARE(posts.phases, QList<Phase>{Phase::ready}); // the token refresh that follows posts nothing
        QCOMPARE(log, (QStringList{"onBootstrap:1", "skill beacon"}));
        QCOMPARE(m->session()->accessToken, "fresh-access");
        QCOMPARE(m->userId(), userId);
        QCOMPARE(m->username(), "ann");

        const RecordedRequest refresh = f.fake.requestsTo("POST", "/auth/v1/token").value(0);
        VORLA_COMPARE_JSON(refresh.json(), (QJsonObject{{"refresh_token", "stored-refresh"}}));
        for (const RecordedRequest &rpc : f.fake.requestsTo("POST", "/rest/v1/rpc/record_platform_session")) {
            VORLA_COMPARE_JSON(rpc.json(), (QJsonObject{{"p_platform", "macos"}}));
            QVERIFY(rpc.rawQuery.isEmpty());
            QVERIFY(!rpc.hasHeader("Prefer"));
        }
    }

    void launchWithoutSessionIsSignedOut()
    {
        AccountFixture f;
        AuthManager *m = f.start();
        PhasePosts posts(f.manager);
        PhaseTrail trail(m);
        QStringList log;
        installHooks(m, &log);
        QVERIFY(f.settle([&] { return m->phase() == Phase::signedOut; }));
        f.settle([] { return false; }, 50, 20);
        QCOMPARE(trail.phases, QList<Phase>{Phase::signedOut});
        QCOMPARE(posts.phases, QList<Phase>{Phase::signedOut});
        QVERIFY(log.isEmpty()); // no bootstrap, and no signed-out handling either
        QVERIFY(f.fake.requests().isEmpty());
    }

    void transientRefreshFailureKeepsTheSession_data()
    {
        QTest::addColumn<int>("status"); // 0: no connection at all
        QTest::newRow("service unavailable") << 503;
        QTest::newRow("rate limited") << 429;
        QTest::newRow("no connection") << 0;
    }
    void transientRefreshFailureKeepsTheSession()
    {
        QFETCH(int, status);
        AccountFixture f(true);
        if (status == 0) {
            ServiceEndpoints offline;
            offline.backendProjectURL = QUrl("http://127.0.0.1:1");
            offline.backendAnonKey = "anon-key-for-tests";
            BackendOptions options;
            options.clock = &f.clock;
            options.autoRefreshToken = false;
            f.client = std::make_unique<BackendClient>(offline, f.storage, options);
        } else {
            f.answerNormally();
            f.fake.enqueue("POST", "/auth/v1/token", ScriptedResponse::json(QJsonObject{{"msg", "try later"}}, status));
        }
        AuthManager *m = f.start();
        PhasePosts posts(f.manager);
        QStringList log;
        installHooks(m, &log);
        QVERIFY(f.settle([&] { return m->phase() == Phase::ready; }));
        QVERIFY(m->isSignedIn());
        QCOMPARE(m->session()->refreshToken, "stored-refresh");
        QVERIFY(hasStoredSession(f));
        QVERIFY(!log.contains("onSignedOut"));
        QCOMPARE(posts.phases, QList<Phase>{Phase::ready});
        if (status == 0)
            return;

        // The next activation tries again, and the renewed session is taken.
        QVERIFY(f.settle([&] { return f.fake.requestsTo("POST", "/rest/v1/rpc/record_platform_session").size() == 1; }));
        m->applicationDidBecomeActive();
        QVERIFY(f.settle([&] { return m->session()->accessToken == "fresh-access"; }));
        QCOMPARE(m->phase(), Phase::ready);
    }

    void rejectedRefreshEndsTheSession()
    {
        AccountFixture f(true);
        f.answerNormally();
        f.fake.enqueue("POST", "/auth/v1/token",
                       ScriptedResponse::json(QJsonObject{{"error_code", "refresh_token_not_found"}, {"msg", "Invalid Refresh Token"}}, 400));
        AuthManager *m = f.start();
        PhasePosts posts(f.manager);
        QStringList log;
        installHooks(m, &log);
        QVERIFY(f.settle([&] { return log.contains("onSignedOut"); }));
        QCOMPARE(m->phase(), Phase::signedOut);
        QVERIFY(!m->isSignedIn());
        QVERIFY(!hasStoredSession(f));
        QCOMPARE(posts.phases, QList<Phase>{Phase::signedOut});
        QCOMPARE(log, (QStringList{"screenshots cleared", "images cleared", "onSignedOut"}));
        f.settle([] { return false; }, 50, 20);
        QCOMPARE(log.count("onSignedOut"), 1); // the SIGNED_OUT that follows finds the store signed out
    }

    void activationRefreshesAReadySession()
    {
        AccountFixture f(true);
        AuthManager *m = f.startReady();
        QVERIFY(m);
        PhasePosts posts(f.manager);
        QSignalSpy sessions(m, &AuthManager::sessionChanged);

        // The same tokens again: nothing changes.
        m->applicationDidBecomeActive();
        QVERIFY(f.settle([&] { return f.fake.requestsTo("POST", "/rest/v1/rpc/record_platform_session").size() == 1; }));
        QCOMPARE(sessions.size(), 0);
        QCOMPARE(f.fake.requestsTo("GET", "/rest/v1/profiles").size(), 2); // the refresh, then TOKEN_REFRESHED

        f.fake.on("POST", "/auth/v1/token", ScriptedResponse::json(tokenAnswer("newer-access", "newer-refresh")));
        m->applicationDidBecomeActive();
        QVERIFY(f.settle([&] { return f.fake.requestsTo("POST", "/rest/v1/rpc/record_platform_session").size() == 2; }));
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(m->session()->accessToken, "newer-access");
        QCOMPARE(m->phase(), Phase::ready);
        QVERIFY(posts.phases.isEmpty());
    }

    void activationWhileBootstrappingDoesNothing()
    {
        AccountFixture f(true);
        f.fake.setHandler([](const RecordedRequest &) { return std::nullopt; }); // every request waits
        AuthManager *m = f.start();
        QVERIFY(f.settle([&] { return f.fake.heldCount() == 1; }, 0));
        QCOMPARE(m->phase(), Phase::bootstrapping);
        m->applicationDidBecomeActive();
        f.settle([] { return false; }, 0, 20);
        QCOMPARE(f.fake.requests().size(), 1);
    }

    void newerBootstrapSupersedesTheRunningOne()
    {
        AccountFixture f(true);
        f.answerNormally();
        AuthManager *m = f.start();
        PhasePosts posts(f.manager);
        int hooks = 0;
        ManualClock *clock = &f.clock;
        m->onBootstrap = [&hooks, clock]() -> QCoro::Task<> {
            ++hooks;
            if (hooks == 1)
                co_await clock->sleep(std::chrono::seconds(5), CancelToken(), ClockKind::Monotonic);
        };
        QVERIFY(f.settle([&] { return hooks == 1; }, 0));
        const auto second = launch(m->bootstrap());
        QVERIFY(f.settle([&] { return *second; }, 0));
        QCOMPARE(posts.phases, QList<Phase>{Phase::ready});
        f.clock.advance(5000); // the first hook ends; its bootstrap stops without posting
        f.settle([] { return false; }, 0, 20);
        QCOMPARE(hooks, 2);
        QCOMPARE(posts.phases, QList<Phase>{Phase::ready});
        QCOMPARE(m->phase(), Phase::ready);
    }

    void signUpSendsATemporaryUsername()
    {
        AccountFixture f;
        f.answerNormally();
        AuthManager *m = f.start();
        QVERIFY(f.settle([&] { return m->phase() == Phase::signedOut; }));
        f.fake.on("POST", "/auth/v1/signup", ScriptedResponse::json(userJson("77777777-0000-0000-0000-000000000000")));
        QStringList names;
        for (int i = 0; i < 2; ++i) {
            const auto outcome = launch(m->signUp("new@example.com", "secret-pw"));
            QVERIFY(f.settle([&] { return outcome->has_value(); }));
            QCOMPARE(**outcome, std::optional<bool>(true)); // the address must be confirmed first
            const QJsonObject body = f.fake.requestsTo("POST", "/auth/v1/signup").value(i).json().toObject();
            QCOMPARE(body.value("email").toString(), "new@example.com");
            QCOMPARE(body.value("password").toString(), "secret-pw");
            const QJsonObject data = body.value("data").toObject();
            QCOMPARE(data.keys(), (QStringList{"signup_method", "signup_platform", "username"}));
            QCOMPARE(data.value("signup_platform").toString(), "macos");
            QCOMPARE(data.value("signup_method").toString(), "email");
            names.append(data.value("username").toString());
            QVERIFY(QRegularExpression("^vorlar-[0-9a-f]{12}$").match(names.last()).hasMatch());
        }
        QVERIFY(names.at(0) != names.at(1));
        QVERIFY(!m->isSignedIn());
        QCOMPARE(m->phase(), Phase::signedOut);

        // With a session straight away the account is made ready.
        f.fake.on("POST", "/auth/v1/signup", ScriptedResponse::json(tokenAnswer("signup-access", "signup-refresh")));
        const auto outcome = launch(m->signUp("new@example.com", "secret-pw"));
        QVERIFY(f.settle([&] { return outcome->has_value(); }));
        QCOMPARE(**outcome, std::optional<bool>(false));
        QCOMPARE(m->phase(), Phase::ready);

        f.fake.on("POST", "/auth/v1/signup", ScriptedResponse::json(QJsonObject{{"error_code", "user_already_exists"}, {"msg", "User already registered"}}, 422));
        const auto refused = launch(m->signUp("new@example.com", "secret-pw"));
        QVERIFY(f.settle([&] { return refused->has_value(); }));
        QCOMPARE(**refused, std::optional<bool>());
        QCOMPARE(m->error(), "User already registered");
    }

    void signInReportsTheServiceText()
    {
        AccountFixture f;
        f.answerNormally();
        AuthManager *m = f.start();
        QVERIFY(f.settle([&] { return m->phase() == Phase::signedOut; }));
        f.fake.enqueue("POST", "/auth/v1/token",
                       ScriptedResponse::json(QJsonObject{{"error_code", "invalid_credentials"}, {"msg", "Invalid login credentials"}}, 400));
        auto done = launch(m->signIn("ann@example.com", "wrong"));
        QVERIFY(f.settle([&] { return *done; }));
        QCOMPARE(m->error(), "Invalid login credentials");
        QVERIFY(!m->isSignedIn());

        done = launch(m->signIn("ann@example.com", "right"));
        QVERIFY(f.settle([&] { return *done; }));
        QVERIFY(m->error().isEmpty());
        QCOMPARE(m->phase(), Phase::ready);
        VORLA_COMPARE_JSON(f.fake.requestsTo("POST", "/auth/v1/token").value(1).json(),
                           (QJsonObject{{"email", "ann@example.com"}, {"password", "right"}}));
    }

    void signOutRunsTheShellHookThenEndsTheSession()
    {
        AccountFixture f(true);
        AuthManager *m = f.startReady();
        QVERIFY(m);
        PhasePosts posts(f.manager);
        QStringList log;
        installHooks(m, &log);
        f.fake.setHandler([&log](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            log.append(r.method + " " + r.path);
            return ScriptedResponse::empty(204);
        });
        f.fake.on("POST", "/auth/v1/logout", ScriptedResponse::empty(204));
        const auto done = launch(m->signOut());
        QVERIFY(f.settle([&] { return *done && log.contains("onSignedOut"); }));
        QCOMPARE(log.first(), "beforeSignOut");
        QCOMPARE(log.mid(1), (QStringList{"screenshots cleared", "images cleared", "onSignedOut"}));
        QCOMPARE(f.fake.requestsTo("POST", "/auth/v1/logout").size(), 1);
        QCOMPARE(f.fake.requestsTo("POST", "/auth/v1/logout").first().rawQuery, "scope=local");
        QCOMPARE(m->phase(), Phase::signedOut);
        QCOMPARE(posts.phases, QList<Phase>{Phase::signedOut});
        QVERIFY(m->error().isEmpty());
        QVERIFY(!hasStoredSession(f));
    }

    void signOutWithoutTheServiceLeavesNoSession()
    {
        AccountFixture f(true);
        AuthManager *m = f.startReady();
        QVERIFY(m);
        PhasePosts posts(f.manager);
        QStringList log;
        installHooks(m, &log);
        f.fake.on("POST", "/auth/v1/logout", ScriptedResponse::json(QJsonObject{{"msg", "upstream unavailable"}}, 502));
        const auto done = launch(m->signOut());
        QVERIFY(f.settle([&] { return *done; }));
        QCOMPARE(m->error(), "upstream unavailable");
        QCOMPARE(m->phase(), Phase::signedOut);
        QVERIFY(!m->isSignedIn());
        QVERIFY(!hasStoredSession(f));
        QVERIFY(!f.storage->values.contains(sessionKey + "-code-verifier"));
        QCOMPARE(posts.phases, QList<Phase>{Phase::signedOut});
        QCOMPARE(log.count("onSignedOut"), 1);
    }
};

QTEST_GUILESS_MAIN(TestAccountSession)
#include "tst_accountsession.moc"
