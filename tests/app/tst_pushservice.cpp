#include "BackendRoundTrip.h"
#include "AppDelegate.h"
#include "FakeBackendSession.h"
#include "MacPushService.h"
#include "NotificationCenter.h"
#include "PushFakes.h"
#include "RecordingUrlOpener.h"
#include "UnavailablePushTokenProvider.h"
#include "UserDefaults.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using FakeBackendSession::Session;

using FakeBackendSession::await;

namespace {

const QString userA = QStringLiteral("5b1e2c3d-4a5b-6c7d-8e9f-a0b1c2d3e4f5");
const QString userB = QStringLiteral("9a8b7c6d-5e4f-4a3b-2c1d-0e9f8a7b6c5d");
const QByteArray tokenBytes = QByteArray::fromHex("00ab0cff");
const QString tokenText = QStringLiteral("00ab0cff");

// Runs a task on its own; the flag turns true when it has finished.
std::shared_ptr<bool> launch(QCoro::Task<> task)
{
    auto done = std::make_shared<bool>(false);
    [](QCoro::Task<> t, std::shared_ptr<bool> finished) -> QCoro::Task<> {
        co_await std::move(t);
        *finished = true;
    }(std::move(task), done);
    return done;
}

ScriptedResponse ok()
{
    return ScriptedResponse::json(QJsonObject{});
}

ScriptedResponse settings(bool growthEnabled)
{
    return ScriptedResponse::json(QJsonObject{{"endpoint", QJsonObject{{"growth_enabled", growthEnabled}}}});
}

// The push service of a signed-in (or signed-out) user, on a fake backend whose address is also
// the web host, with a fake token provider and notification service and private defaults.
struct PushFixture
{
    explicit PushFixture(const QString &user = userA, const QUrl &webHost = {})
        : session(user)
    {
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.ini")));
        MacPushService::Environment environment;
        environment.defaults = defaults.get();
        environment.clock = &session.clock;
        environment.client = session.client.get();
        environment.webHost = webHost.isEmpty() ? session.fake.url() : webHost;
        environment.provider = provider = new FakePushTokenProvider;
        environment.notifications = bus = new FakeNotificationBus;
        environment.isApplicationActive = [this] { return active; };
        environment.timeZone = [] { return QTimeZone(5 * 3600 + 45 * 60); };
        service = std::make_unique<MacPushService>(environment);
        provider->setParent(service.get());
        bus->setParent(service.get());
        // The push API's answers; a test replaces one with fake.on(), or holds the next
        // request of a method with `holding`.
        session.fake.setHandler([this](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.path != QLatin1String("/api/push"))
                return ScriptedResponse::error(404, QStringLiteral("PGRST000"), QStringLiteral("no route"));
            if (r.method == holding) {
                holding.clear();
                return std::nullopt;
            }
            return r.method == QLatin1String("GET") ? settings(true) : ok();
        });
    }

    QString optedInKey(const QString &user = userA) const
    {
        return QStringLiteral("vorla.push.optedIn.") + user.toUpper();
    }
    void optIn(const QString &user = userA) { defaults->setBool(optedInKey(user), true); }

    QByteArray secret() const { return defaults->stringValue(QStringLiteral("vorla.push.deviceSecret")).toUtf8(); }
    QByteArray registrationBody(bool enable) const
    {
        return R"({"device_id":")" + service->deviceID().toUtf8() + R"(","device_secret":")" + secret()
               + R"(","platform":"macos","subscription":{"token":")" + tokenText.toUtf8()
               + R"(","environment":"production"},"utc_offset_minutes":345,"enable":)"
               + (enable ? "true" : "false") + "}";
    }
    QByteArray removalBody() const
    {
        return R"({"device_id":")" + service->deviceID().toUtf8() + R"(","device_secret":")" + secret() + R"("})";
    }

    // The methods of the push requests so far, taking them.
    QStringList takePushRequests()
    {
        QStringList methods;
        for (const RecordedRequest &request : session.fake.takeRequests()) {
            if (request.path == QLatin1String("/api/push"))
                methods.append(request.method);
        }
        return methods;
    }
    // Lets queued work and the loopback answers run until `count` requests have arrived.
    bool waitForRequests(int count) { return session.fake.waitForRequests(count); }

    // Signed in, opted in and authorized, with a token and one registration done.
    void registerDevice()
    {
        optIn();
        bus->status = NotificationBus::authorized;
        await(service->setSignedIn(true));
        service->receiveDeviceToken(tokenBytes);
        QVERIFY(waitForRequests(2));
        QTRY_VERIFY(service->enabled());
        session.fake.takeRequests();
    }

    QTemporaryDir dir;
    Session session;
    std::unique_ptr<UserDefaults> defaults;
    FakePushTokenProvider *provider = nullptr;
    FakeNotificationBus *bus = nullptr;
    bool active = true;
    QString holding;
    std::unique_ptr<MacPushService> service;
};

} // namespace

Q_DECLARE_METATYPE(MacPushService::TapRoute)

class TestPushService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enableWithoutAUserAsksToSignIn()
    {
        PushFixture f{QString()};
        f.service->setBusy(true);
        await(f.service->enable());
        QCOMPARE(f.service->error(), QStringLiteral("Sign in to enable reminders."));
        QVERIFY(f.service->busy()); // untouched
        QCOMPARE(f.bus->authorizationRequests, 0);
        QVERIFY(!f.service->hasOptedIn());
    }

    void enableBeforeTheTokenRegistersWhenItArrives()
    {
        PushFixture f;
        QSignalSpy busy(f.service.get(), &MacPushService::busyChanged);
        await(f.service->enable());
        QCOMPARE(busy.count(), 2); // on, then off right after asking the provider
        QVERIFY(!f.service->busy());
        QVERIFY(f.service->pendingEnable());
        QVERIFY(!f.service->suspended());
        QCOMPARE(f.provider->registerRequests, 1);
        QVERIFY(f.defaults->boolValue(f.optedInKey()));
        QVERIFY(f.service->hasOptedIn());
        QCOMPARE(f.service->permission(), NotificationBus::authorized);
        QVERIFY(f.takePushRequests().isEmpty());

        f.service->receiveDeviceToken(tokenBytes);
        QVERIFY(f.waitForRequests(2));
        QTRY_VERIFY(f.service->enabled());
        const QList<RecordedRequest> requests = f.session.fake.takeRequests();
        QCOMPARE(requests[0].method, QStringLiteral("POST"));
        QCOMPARE(requests[0].body, f.registrationBody(true));
        QCOMPARE(requests[0].header("Authorization"), QByteArray("Bearer jwt-5b1e"));
        QCOMPARE(requests[1].method, QStringLiteral("GET"));
        QCOMPARE(requests[1].rawQuery, QStringLiteral("device_id=") + f.service->deviceID());
        QVERIFY(!f.service->pendingEnable());
        QCOMPARE(f.service->token(), std::optional<QString>(tokenText));
        QVERIFY(f.service->error().isEmpty());
    }

    void enableFailures_data()
    {
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("request fails") << std::optional<bool>()
                                       << QStringLiteral("Reminders need the desktop’s notification service, and none is "
                                                         "running. Start your desktop’s notification service, or install "
                                                         "one such as dunst or mako, then try again.");
        QTest::newRow("not granted") << std::optional<bool>(false) << QStringLiteral("Notifications are off in system settings.");
    }

    void enableFailures()
    {
        QFETCH(std::optional<bool>, answer);
        QFETCH(QString, error);
        PushFixture f;
        f.bus->requestAnswer = answer;
        await(f.service->enable());
        QCOMPARE(f.service->error(), error);
        QVERIFY(!f.service->busy());
        QVERIFY(!f.defaults->boolValue(f.optedInKey()));
        QVERIFY(f.service->suspended());
        QCOMPARE(f.provider->registerRequests, 0);
    }

    void registrationOutcomes_data()
    {
        QTest::addColumn<ScriptedResponse>("post");
        QTest::addColumn<ScriptedResponse>("get");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("pendingEnable");
        const QString offline = QStringLiteral("Could not save reminder settings. Try again when you’re online.");
        QTest::newRow("stored, on") << ok() << settings(true) << QStringList{"POST", "GET"} << QString() << true << false;
        QTest::newRow("stored, no endpoint")
            << ok() << ScriptedResponse::json(QJsonObject{{"endpoint", QJsonValue::Null}}) << QStringList{"POST", "GET"}
            << QString() << false << false;
        QTest::newRow("201 is rejected") << ScriptedResponse::json(QJsonObject{}, 201) << settings(true)
                                         << QStringList{"POST"}
                                         << QStringLiteral("Could not save reminder settings. Try again.") << false << true;
        QTest::newRow("204 is rejected") << ScriptedResponse::empty(204) << settings(true) << QStringList{"POST"}
                                         << QStringLiteral("Could not save reminder settings. Try again.") << false << true;
        QTest::newRow("settings undecodable")
            << ok() << ScriptedResponse::json(QJsonObject{{"endpoint", QJsonObject{}}}) << QStringList{"POST", "GET"}
            << offline << false << false;
        QTest::newRow("settings failed with a readable body")
            << ok() << ScriptedResponse::json(QJsonObject{{"endpoint", QJsonObject{{"growth_enabled", true}}}}, 500)
            << QStringList{"POST", "GET"} << offline << false << false;
    }

    void registrationOutcomes()
    {
        QFETCH(ScriptedResponse, post);
        QFETCH(ScriptedResponse, get);
        QFETCH(QStringList, methods);
        QFETCH(QString, error);
        QFETCH(bool, enabled);
        QFETCH(bool, pendingEnable);
        PushFixture f;
        f.session.fake.on("POST", "/api/push", post);
        f.session.fake.on("GET", "/api/push", get);
        await(f.service->enable());
        f.service->receiveDeviceToken(tokenBytes);
        QVERIFY(f.waitForRequests(int(methods.size())));
        // The last reply may still be on its way: wait for the end state, then check nothing more follows.
        QTRY_COMPARE(f.service->error(), error);
        QTRY_COMPARE(f.service->pendingEnable(), pendingEnable);
        QTRY_COMPARE(f.service->enabled(), enabled);
        QVERIFY(BackendRoundTrip::roundTrip(f.service->findChild<QNetworkAccessManager *>(), f.session.fake.url()));
        QCOMPARE(f.takePushRequests(), methods);
    }

    void unreachableRegistrationKeepsThePendingEnable()
    {
        PushFixture f(userA, QUrl(QStringLiteral("http://127.0.0.1:1")));
        await(f.service->enable());
        f.service->receiveDeviceToken(tokenBytes);
        QTRY_COMPARE(f.service->error(), QStringLiteral("Could not save reminder settings. Try again when you’re online."));
        QVERIFY(f.service->pendingEnable());
        QVERIFY(!f.service->enabled());
    }

    void refreshRegistersWithEnableFalseWhilePending()
    {
        PushFixture f;
        await(f.service->enable());
        f.service->receiveDeviceToken(tokenBytes); // its task runs on the next turn of the loop
        await(f.service->refresh());
        QVERIFY(f.waitForRequests(4));
        QTRY_VERIFY(!f.service->pendingEnable());
        QStringList bodies;
        for (const RecordedRequest &request : f.session.fake.requestsTo("POST", "/api/push"))
            bodies.append(QString::fromUtf8(request.body));
        QVERIFY(bodies.contains(QString::fromUtf8(f.registrationBody(false))));
        QVERIFY(bodies.contains(QString::fromUtf8(f.registrationBody(true))));
    }

    void signingOutRemovesTheDeviceEvenWhenNeverRegistered()
    {
        PushFixture f{QString()};
        await(f.service->setSignedIn(false));
        const QList<RecordedRequest> requests = f.session.fake.takeRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QStringLiteral("DELETE"));
        QCOMPARE(requests[0].body, f.removalBody());
        QVERIFY(!requests[0].hasHeader("Authorization"));
        QVERIFY(f.service->suspended());
        QVERIFY(f.service->error().isEmpty());
    }

    void disableRemovesAndKeepsTheFlagOff()
    {
        PushFixture f;
        f.registerDevice();
        await(f.service->disable());
        QCOMPARE(f.takePushRequests(), QStringList{"DELETE"});
        QVERIFY(!f.defaults->boolValue(f.optedInKey(), true));
        QVERIFY(f.service->suspended());
        QVERIFY(!f.service->enabled());
        QCOMPARE(f.service->token(), std::nullopt);
        QCOMPARE(f.provider->unregisterRequests, 1);
        QVERIFY(!f.service->heartbeatTask().isValid());
    }

    void refreshFindingPermissionDeniedTurnsRemindersOff()
    {
        PushFixture f;
        f.registerDevice();
        f.bus->status = NotificationBus::denied;
        await(f.service->refresh());
        QCOMPARE(f.service->permission(), NotificationBus::denied);
        QCOMPARE(f.takePushRequests(), QStringList{"DELETE"});
        QVERIFY(!f.defaults->boolValue(f.optedInKey(), true));
        QVERIFY(f.service->suspended());
        await(f.service->refresh()); // suspended now: it only reads the permission
        QVERIFY(f.takePushRequests().isEmpty());
    }

    void noServiceLeavesThePermissionUndetermined()
    {
        PushFixture f;
        f.registerDevice();
        f.bus->status = NotificationBus::notDetermined; // the notification daemon went away
        await(f.service->refresh());
        QVERIFY(f.takePushRequests().isEmpty());
        QVERIFY(f.defaults->boolValue(f.optedInKey()));
        QVERIFY(f.service->enabled());
    }

    void heartbeatRegistersEveryFiveMinutesWhileActive()
    {
        PushFixture f;
        f.registerDevice();
        f.session.clock.advance(299'000);
        QVERIFY(BackendRoundTrip::roundTrip(f.service->findChild<QNetworkAccessManager *>(), f.session.fake.url()));
        QVERIFY(f.takePushRequests().isEmpty());
        f.session.clock.advance(1'000);
        QVERIFY(f.waitForRequests(2));
        QCOMPARE(f.takePushRequests(), (QStringList{"POST", "GET"}));

        f.active = false; // in the background it only sleeps
        f.session.clock.advance(300'000);
        QVERIFY(BackendRoundTrip::roundTrip(f.service->findChild<QNetworkAccessManager *>(), f.session.fake.url()));
        QVERIFY(f.takePushRequests().isEmpty());

        // The wait runs on the clock that keeps counting while the computer sleeps.
        f.active = true;
        f.session.clock.suspend(300'000);
        QVERIFY(f.waitForRequests(2));
        QCOMPARE(f.takePushRequests(), (QStringList{"POST", "GET"}));
    }

    void aNewHeartbeatReplacesTheOldOne()
    {
        PushFixture f;
        f.registerDevice();
        const TaskHandle first = f.service->heartbeatTask();
        await(f.service->setSignedIn(true));
        QVERIFY(f.waitForRequests(2)); // the refresh of the second call
        f.session.fake.takeRequests();
        QVERIFY(first.isCancelled());
        QVERIFY(!(f.service->heartbeatTask() == first));
        f.session.clock.advance(300'000);
        QVERIFY(f.waitForRequests(2));
        QVERIFY(BackendRoundTrip::roundTrip(f.service->findChild<QNetworkAccessManager *>(), f.session.fake.url()));
        QCOMPARE(f.takePushRequests(), (QStringList{"POST", "GET"})); // one heartbeat, not two
    }

    void aFailedRemovalIsRetriedOnTheNextRefresh()
    {
        PushFixture f;
        f.registerDevice();
        f.session.fake.on("DELETE", "/api/push", ScriptedResponse::json(QJsonObject{}, 503));
        await(f.service->setSignedIn(false));
        const QString stopped =
            QStringLiteral("Notifications stopped on this computer. Account cleanup will retry when you reconnect.");
        QCOMPARE(f.service->error(), stopped);
        QVERIFY(f.service->suspended());
        QCOMPARE(f.service->token(), std::nullopt);
        QVERIFY(!f.service->enabled());
        QCOMPARE(f.takePushRequests(), QStringList{"DELETE"});

        await(f.service->refresh()); // still failing: remembered again
        QCOMPARE(f.takePushRequests(), QStringList{"DELETE"});
        QCOMPARE(f.service->error(), stopped);

        f.session.fake.on("DELETE", "/api/push", ok());
        await(f.service->refresh());
        QCOMPARE(f.takePushRequests(), QStringList{"DELETE"});
        QVERIFY(f.service->error().isEmpty());
        await(f.service->refresh());
        QVERIFY(f.takePushRequests().isEmpty()); // done
    }

    void aNewRegistrationCancelsAnOlderFailedRemoval()
    {
        PushFixture f;
        f.optIn();
        f.bus->status = NotificationBus::authorized;
        f.session.fake.on("DELETE", "/api/push", ScriptedResponse::json(QJsonObject{}, 503));
        await(f.service->disable());
        f.session.fake.on("DELETE", "/api/push", ok());
        await(f.service->enable());
        f.service->receiveDeviceToken(tokenBytes);
        QVERIFY(f.waitForRequests(3));
        QTRY_VERIFY(f.service->enabled());
        QCOMPARE(f.takePushRequests(), (QStringList{"DELETE", "POST", "GET"}));
        await(f.service->refresh());
        QVERIFY(f.waitForRequests(2));
        QCOMPARE(f.takePushRequests(), (QStringList{"POST", "GET"})); // no DELETE undoing it
    }

    void aRegistrationThatOutlivesTheSignInIsUndone()
    {
        PushFixture f;
        f.registerDevice();
        f.holding = QStringLiteral("POST");
        auto done = launch(f.service->refresh());
        QTRY_COMPARE(f.session.fake.heldCount(), 1);
        f.session.signOut();
        f.session.fake.answerHeld(ok());
        QTRY_VERIFY(*done);
        QCOMPARE(f.takePushRequests(), (QStringList{"POST", "DELETE"})); // and no GET
        QVERIFY(f.service->suspended());
        QVERIFY(!f.service->enabled());
    }

    void settingsOfAnotherAccountAreNotApplied()
    {
        PushFixture f;
        f.registerDevice();
        f.holding = QStringLiteral("GET");
        auto done = launch(f.service->refresh());
        QTRY_COMPARE(f.session.fake.heldCount(), 1);
        f.session.signInAs(userB);
        f.session.fake.answerHeld(settings(false));
        QTRY_VERIFY(*done);
        QVERIFY(f.service->enabled()); // still what the service said for user A
        QVERIFY(f.service->error().isEmpty());
    }

    void enableForAUserWhoLeftStoresNothing()
    {
        PushFixture f;
        f.session.fake.on("POST", "/auth/v1/logout", ScriptedResponse::empty(204));
        // The permission prompt is answered after the user signed out.
        f.bus->holdRequests = true;
        auto done = launch(f.service->enable());
        QVERIFY(f.service->busy());
        f.session.signOut();
        f.bus->release();
        QTRY_VERIFY(*done);
        QVERIFY(!f.service->busy());
        QVERIFY(!f.defaults->boolValue(f.optedInKey()));
        QVERIFY(f.service->suspended());
    }

    void tokensWhileSuspendedAreDropped()
    {
        PushFixture f;
        f.service->receiveDeviceToken(tokenBytes);
        QCOMPARE(f.service->token(), std::nullopt);
        QVERIFY(BackendRoundTrip::roundTrip(f.service->findChild<QNetworkAccessManager *>(), f.session.fake.url()));
        QVERIFY(f.takePushRequests().isEmpty());
    }

    void tapRoutes_data()
    {
        QTest::addColumn<QVariant>("url");
        QTest::addColumn<MacPushService::TapRoute>("route");
        using R = MacPushService::TapRoute;
        const auto text = [](const char *url) { return QVariant(QString::fromLatin1(url)); };
        QTest::newRow("upload") << text("https://vorla.app/email/start?action=upload") << R::upload;
        QTest::newRow("upload, trailing slash") << text("https://vorla.app/email/start/?action=upload") << R::upload;
        QTest::newRow("upload, encoded value") << text("https://vorla.app/email/start?x=1&action=%75pload") << R::upload;
        QTest::newRow("other action") << text("https://vorla.app/email/start?action=download") << R::library;
        QTest::newRow("no action") << text("https://vorla.app/email/start") << R::library;
        QTest::newRow("discover") << text("https://vorla.app/discover?tab=motion") << R::browser;
        QTest::newRow("mcp") << text("https://vorla.app/product/mcp") << R::browser;
        QTest::newRow("integrations") << text("https://vorla.app/account/integrations/") << R::browser;
        QTest::newRow("other page") << text("https://vorla.app/settings") << R::library;
        QTest::newRow("http") << text("http://vorla.app/email/start?action=upload") << R::library;
        QTest::newRow("port") << text("https://vorla.app:8443/email/start?action=upload") << R::library;
        QTest::newRow("user") << text("https://someone@vorla.app/discover") << R::library;
        QTest::newRow("user and password") << text("https://a:b@vorla.app/discover") << R::library;
        QTest::newRow("subdomain") << text("https://evil.vorla.app/discover") << R::library;
        QTest::newRow("longer host") << text("https://vorla.app.example.com/discover") << R::library;
        QTest::newRow("script") << text("javascript:alert(1)") << R::library;
        QTest::newRow("not a URL") << text("https://vorla app/discover") << R::library;
        QTest::newRow("not text") << QVariant(42) << R::library;
        QTest::newRow("missing") << QVariant() << R::library;
    }

    void tapRoutes()
    {
        QFETCH(QVariant, url);
        QFETCH(MacPushService::TapRoute, route);
        QCOMPARE(MacPushService::tapRoute(url, QUrl(QStringLiteral("https://vorla.app"))), route);
    }

    void tapsOpenWhatTheyName()
    {
        PushFixture f(userA, QUrl(QStringLiteral("https://vorla.app")));
        RecordingUrlOpener opener;
        int uploads = 0;
        int libraries = 0;
        f.service->openUpload = [&] {
            QVERIFY(f.service->pendingUpload()); // set before the window is asked
            ++uploads;
        };
        f.service->openLibrary = [&] { ++libraries; };

        f.bus->tap({{"url", "https://vorla.app/email/start?action=upload"}});
        QVERIFY(!f.service->pendingUpload()); // routed on the next turn of the loop
        QTRY_COMPARE(uploads, 1);
        QVERIFY(f.service->pendingUpload());

        f.bus->tap({{"url", "https://vorla.app/discover?q=cards&tab=motion"}});
        QTRY_COMPARE(opener.opened(), QList<QUrl>{QUrl(QStringLiteral("https://vorla.app/discover?q=cards&tab=motion"))});

        f.bus->tap({{"url", "https://vorla.app:444/discover"}});
        f.bus->tap({});
        QTRY_COMPARE(libraries, 2);
        QCOMPARE(opener.opened().size(), 1);
        QCOMPARE(uploads, 1);
    }

    void remindersInFrontAreNotShown()
    {
        PushFixture f;
        const QVariantMap info{{"url", "https://vorla.app/discover"}};
        f.provider->deliver(QStringLiteral("Your weekly picks"), QStringLiteral("12 new designs"), info);
        QVERIFY(f.bus->shown.isEmpty());
        f.active = false;
        f.provider->deliver(QStringLiteral("Your weekly picks"), QStringLiteral("12 new designs"), info);
        QCOMPARE(f.bus->shown.size(), 1);
        QCOMPARE(f.bus->shown[0].first, QStringLiteral("Your weekly picks|12 new designs"));
        QCOMPARE(f.bus->shown[0].second, info);
    }

    void theDelegatePassesTheProvidersAnswers()
    {
        PushFixture f;
        NotificationCenter notifications;
        AppDelegate delegate(&notifications, &f.session.clock, nullptr);
        delegate.setPushService(f.service.get());
        await(f.service->enable());
        f.provider->handOver(tokenBytes);
        QCOMPARE(f.service->token(), std::optional<QString>(tokenText));
        f.service->setBusy(true);
        f.provider->fail();
        QVERIFY(!f.service->busy());
        QCOMPARE(f.service->error(),
                 QStringLiteral("This copy of Vorla could not register for notifications. Please check for an app update."));
    }

    // A Linux desktop has no remote-push service and asks no permission: where its notification
    // service answers, reminders are on once the user says yes, with nothing to register, and
    // they are shown through it.
    void onALinuxDesktopRemindersAreOnOnceTheUserSaysYes()
    {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
        Session session(userA);
        session.fake.on("POST", "/api/push", ok());
        MacPushService::Environment environment;
        environment.defaults = &defaults;
        environment.clock = &session.clock;
        environment.client = session.client.get();
        environment.webHost = session.fake.url();
        auto *bus = new FakeNotificationBus;
        environment.notifications = bus;
        bool active = true;
        environment.isApplicationActive = [&active] { return active; };
        MacPushService service(environment); // the desktop's provider: no remote push
        bus->setParent(&service);
        QVERIFY(qobject_cast<UnavailablePushTokenProvider *>(service.tokenProvider()));
        NotificationCenter notifications;
        AppDelegate delegate(&notifications, &session.clock, nullptr);
        delegate.setPushService(&service);

        await(service.enable());
        QVERIFY(service.enabled());
        QCOMPARE(service.error(), QString());
        QCOMPARE(service.statusMessage(), QString());
        QVERIFY(!service.busy());
        QVERIFY(service.hasOptedIn());
        QCOMPARE(service.permission(), NotificationBus::authorized);
        QVERIFY(BackendRoundTrip::roundTrip(service.findChild<QNetworkAccessManager *>(), session.fake.url()));
        QCOMPARE(service.error(), QString());
        QVERIFY(session.fake.requestsTo("POST", "/api/push").isEmpty());

        // Still on at the next start, and a reminder shows through the desktop's service.
        await(service.setSignedIn(true));
        QVERIFY(service.enabled());
        active = false;
        service.willPresentNotification("Save a design", "One a week keeps your profile fresh.", {});
        QCOMPARE(bus->shown.size(), 1);
        QCOMPARE(bus->shown.first().first, QStringLiteral("Save a design|One a week keeps your profile fresh."));
    }

    // Where no notification service answers, the settings say so before anyone presses a
    // button, and once one runs the reminders of a user who said yes come on.
    void withoutANotificationServiceTheSettingsSaySo()
    {
        PushFixture f;
        f.provider->remote = false;
        f.bus->status = NotificationBus::unavailable;
        f.bus->requestAnswer = std::nullopt;
        const QString plainly = QStringLiteral("Reminders need the desktop’s notification service, and none is running. "
                                               "Start your desktop’s notification service, or install one such as dunst "
                                               "or mako, then try again.");
        await(f.service->setSignedIn(true));
        QCOMPARE(f.service->permission(), NotificationBus::unavailable);
        QCOMPARE(f.service->error(), QString());
        QCOMPARE(f.service->statusMessage(), plainly);
        QVERIFY(!f.service->enabled());

        await(f.service->enable());
        QCOMPARE(f.service->error(), plainly);
        QVERIFY(!f.service->enabled());
        QVERIFY(!f.service->hasOptedIn());

        f.optIn();
        f.bus->status = NotificationBus::authorized;
        await(f.service->refresh());
        QVERIFY(f.service->enabled());
        QCOMPARE(f.service->statusMessage(), QString());
    }
};

QTEST_MAIN(TestPushService)
#include "tst_pushservice.moc"
