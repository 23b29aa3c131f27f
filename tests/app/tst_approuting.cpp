#include "LibraryNotifications.h"
#include "PendingWork.h"
#include "BackendRoundTrip.h"
#include "AppFixture.h"
#include "CaptureManager.h"
#include "FirstSessionJourney.h"
#include "HotkeyManager.h"
#include "LibraryService.h"
#include "SkillBeaconTokenCache.h"
#include "LibraryStore.h"
#include "NotificationCenter.h"
#include "ProfileRegenerator.h"
#include "WarningGuard.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTest>

using namespace AppTest;

namespace {

const QString hasCompletedOnboarding = QStringLiteral("hasCompletedOnboarding");
const QString openLibraryOnLaunch = QStringLiteral("openLibraryOnLaunch");
const QString onboardingCurrentPage = QStringLiteral("onboardingCurrentPage");
const QStringList toOnboarding{QStringLiteral("dismiss:library"), QStringLiteral("open:onboarding")};
const QStringList toLibrary{QStringLiteral("open:library")};

} // namespace

class TestAppRouting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void routeLaunch_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QVariant>("completed"); // invalid: absent
        QTest::addColumn<QVariant>("openLibrary");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("pending");

        QTest::newRow("awaiting initial session") << Phase::awaitingInitialSession << QVariant(true) << QVariant() << QStringList() << true;
        QTest::newRow("bootstrapping") << Phase::bootstrapping << QVariant(true) << QVariant() << QStringList() << true;
        QTest::newRow("ready, onboarded, library on launch by default") << Phase::ready << QVariant(true) << QVariant() << toLibrary << false;
        QTest::newRow("ready, onboarded, no library on launch") << Phase::ready << QVariant(true) << QVariant(false) << QStringList() << false;
        QTest::newRow("ready, onboarded, setting not a Boolean") << Phase::ready << QVariant(true) << QVariant(QStringLiteral("no")) << toLibrary << false;
        QTest::newRow("ready, onboarding not completed") << Phase::ready << QVariant() << QVariant() << toOnboarding << false;
        QTest::newRow("signed out, onboarded") << Phase::signedOut << QVariant(true) << QVariant(true) << toOnboarding << false;
        QTest::newRow("signed out, first launch") << Phase::signedOut << QVariant() << QVariant() << toOnboarding << false;
    }

    void routeLaunch()
    {
        QFETCH(Phase, phase);
        QFETCH(QVariant, completed);
        QFETCH(QVariant, openLibrary);
        QFETCH(QStringList, expected);
        QFETCH(bool, pending);

        AppFixture f(needsStoredSession(phase));
        if (completed.isValid())
            f.defaults->setValue(hasCompletedOnboarding, QJsonValue::fromVariant(completed));
        if (openLibrary.isValid())
            f.defaults->setValue(openLibraryOnLaunch, QJsonValue::fromVariant(openLibrary));
        QVERIFY(f.enterPhase(phase));

        f.app->routeLaunch();
        QCOMPARE(f.windows.requests(), expected);
        QCOMPARE(f.app->pendingLaunchRoute(), pending);
        // The onboarding window is left alone when the library is the way in.
        if (phase == Phase::ready && completed.isValid())
            QVERIFY(!f.windows.requests().contains(QStringLiteral("dismiss:onboarding")));
    }

    // Signing in (or a second account signing up) inside the onboarding window leaves the
    // windows alone: the main window opens when the flow completes, and the onboarding window
    // closes then. One window at a time.
    void signInInsideTheOnboardingWaitsForItsEnd_data()
    {
        QTest::addColumn<QVariant>("completed"); // invalid: absent
        QTest::newRow("an account signed in before") << QVariant(true);
        QTest::newRow("first account") << QVariant();
    }

    void signInInsideTheOnboardingWaitsForItsEnd()
    {
        QFETCH(QVariant, completed);
        AppFixture f(true);
        if (completed.isValid())
            f.defaults->setValue(hasCompletedOnboarding, QJsonValue::fromVariant(completed));
        f.windows.openWindow(QStringLiteral("onboarding"));
        QVERIFY(f.enterPhase(Phase::ready));
        f.windows.takeRequests();

        f.app->routeLaunch();
        QCOMPARE(f.windows.requests(), QStringList());
        QCOMPARE(f.windows.openWindows(), QSet<QString>{QStringLiteral("onboarding")});

        f.app->completeOnboarding(false);
        QCOMPARE(f.windows.requests(), (QStringList{QStringLiteral("open:library"), QStringLiteral("dismiss:onboarding")}));
        QCOMPARE(f.windows.openWindows(), QSet<QString>{QStringLiteral("library")});
    }

    void deferredRouteRunsWhenTheMainWindowHearsOfThePhase()
    {
        AppFixture f(true);
        f.defaults->setBool(hasCompletedOnboarding, true);
        QVERIFY(f.enterPhase(Phase::bootstrapping));
        f.windows.openWindow(QStringLiteral("library")); // the main window is on screen
        f.windows.takeRequests();
        f.app->routeLaunch();
        QVERIFY(f.app->pendingLaunchRoute());

        f.account.answerNormally();
        f.account.fake.answerHeld(ScriptedResponse::json(AccountTest::tokenAnswer("fresh-access", "fresh-refresh")));
        QVERIFY(f.account.settle([&] { return f.app->authManager()->phase() == Phase::ready; }));
        QVERIFY(!f.app->pendingLaunchRoute());
        QCOMPARE(f.windows.requests(), toLibrary);
    }

    void pendingRouteWaitsWhileTheMainWindowIsClosed()
    {
        AppFixture f;
        f.app->routeLaunch(); // awaitingInitialSession
        QVERIFY(f.app->pendingLaunchRoute());
        QVERIFY(f.enterPhase(Phase::signedOut));
        QVERIFY(f.app->pendingLaunchRoute());
        QVERIFY(f.windows.requests().isEmpty());
    }

    void completeOnboarding_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("startFirstSession");
        QTest::addColumn<QString>("storedProgress"); // empty: none
        QTest::addColumn<QString>("expectedProgress"); // empty: none stored afterwards

        const QString fresh = QStringLiteral("{\"ratingCount\":0,\"stage\":\"swiping\"}");
        const QString upload = QStringLiteral("{\"ratingCount\":5,\"stage\":\"upload\"}");
        QTest::newRow("awaiting initial session") << Phase::awaitingInitialSession << true << QString() << QString();
        QTest::newRow("bootstrapping") << Phase::bootstrapping << true << QString() << QString();
        QTest::newRow("signed out") << Phase::signedOut << true << QString() << QString();
        QTest::newRow("ready, new account") << Phase::ready << true << QString() << fresh;
        QTest::newRow("ready, progress already stored") << Phase::ready << true << upload << upload;
        QTest::newRow("ready, no first session") << Phase::ready << false << QString() << QString();
    }

    void completeOnboarding()
    {
        QFETCH(Phase, phase);
        QFETCH(bool, startFirstSession);
        QFETCH(QString, storedProgress);
        QFETCH(QString, expectedProgress);

        AppFixture f(needsStoredSession(phase));
        const QString progressKey = QStringLiteral("firstSession.v1.") + AccountTest::userIdUpper;
        if (!storedProgress.isEmpty())
            f.defaults->setString(progressKey, storedProgress);
        f.defaults->setInt(onboardingCurrentPage, 3);
        QVERIFY(f.enterPhase(phase));

        f.app->completeOnboarding(startFirstSession);

        const bool completes = phase == Phase::ready;
        const QStringList routed{QStringLiteral("open:library"), QStringLiteral("dismiss:onboarding")};
        QCOMPARE(f.windows.requests(), completes ? routed : QStringList());
        QCOMPARE(f.defaults->contains(hasCompletedOnboarding), completes);
        QCOMPARE(f.defaults->boolValue(hasCompletedOnboarding), completes);
        QCOMPARE(f.defaults->contains(onboardingCurrentPage), !completes);
        const std::optional<QJsonValue> stored = f.defaults->value(progressKey);
        QCOMPARE(stored ? QJsonDocument::fromJson(stored->toString().toUtf8()) : QJsonDocument(),
                 QJsonDocument::fromJson(expectedProgress.toUtf8()));
        if (completes && startFirstSession)
            QCOMPARE(f.app->firstSessionJourney()->userIDText(), AccountTest::userIdUpper);
    }

    void reopen_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("ready, onboarded") << Phase::ready << true << QStringList{QStringLiteral("open:library"), QStringLiteral("activate")};
        QTest::newRow("ready, onboarding not completed") << Phase::ready << false << QStringList();
        QTest::newRow("bootstrapping") << Phase::bootstrapping << true << QStringList();
        QTest::newRow("signed out") << Phase::signedOut << true << QStringList();
    }

    void reopen()
    {
        QFETCH(Phase, phase);
        QFETCH(bool, completed);
        QFETCH(QStringList, expected);

        AppFixture f(needsStoredSession(phase));
        f.defaults->setBool(hasCompletedOnboarding, completed);
        QVERIFY(f.enterPhase(phase));
        f.app->evaluateBody();
        f.account.fake.takeRequests();

        QVERIFY(f.app->appDelegate()->applicationShouldHandleReopen(false));
        QVERIFY(f.app->hasPerformedSetup());
        // The session is refreshed first, when there is one to refresh.
        const qsizetype refreshes = phase == Phase::ready ? 1 : 0;
        QVERIFY(f.account.settle([&] {
            return f.account.fake.requestsTo("POST", "/auth/v1/token").size() == refreshes;
        }));
        QVERIFY(BackendRoundTrip::roundTrip(f.account.client->transport()));
        QVERIFY(f.account.settle([&] { return f.windows.requests() == expected; }));
    }

    void reopenWaitsOutTheInitialSession()
    {
        AppFixture f;
        f.defaults->setBool(hasCompletedOnboarding, true);
        f.app->reopenLibrary(); // awaitingInitialSession: looks again every 0.05 s
        QCOMPARE(f.account.clock.pendingSleeps(), 1);
        QVERIFY(f.account.settle([&] {
            return f.app->authManager()->phase() == Phase::signedOut && f.account.clock.pendingSleeps() == 0;
        }));
        PendingWork::finish();
        QVERIFY(f.windows.requests().isEmpty());
    }

    void reopenWithVisibleWindowsRoutesNothing()
    {
        AppFixture f(true);
        f.defaults->setBool(hasCompletedOnboarding, true);
        QVERIFY(f.enterPhase(Phase::ready));
        f.app->evaluateBody();
        QVERIFY(f.app->appDelegate()->applicationShouldHandleReopen(true));
        QVERIFY(!f.app->hasPerformedSetup());
        QVERIFY(BackendRoundTrip::roundTrip(f.account.client->transport()));
        QVERIFY(f.windows.requests().isEmpty());
    }

    void savedSampleRoutesBySignIn_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ready") << Phase::ready << toLibrary;
        QTest::newRow("signed out") << Phase::signedOut << toOnboarding;
    }

    void savedSampleRoutesBySignIn()
    {
        QFETCH(Phase, phase);
        QFETCH(QStringList, expected);
        AppFixture f(needsStoredSession(phase));
        QVERIFY(f.enterPhase(phase));
        f.windows.openWindow(QStringLiteral("library"));
        f.windows.takeRequests();
        NotificationCenter::defaultCenter()->post(LibraryNotifications::didSaveSample, QUuid::createUuid());
        QVERIFY(f.account.settle([&] { return !f.windows.requests().isEmpty(); }));
        QCOMPARE(f.windows.requests(), expected);
    }

    void mainWindowSceneListensOnlyWhileShown()
    {
        AppFixture f;
        QVERIFY(f.enterPhase(Phase::signedOut));
        NotificationCenter::defaultCenter()->post(LibraryNotifications::shouldOpenOnboarding);
        QVERIFY(f.windows.requests().isEmpty());

        f.windows.openWindow(QStringLiteral("library"));
        f.windows.takeRequests();
        NotificationCenter::defaultCenter()->post(LibraryNotifications::shouldOpenOnboarding);
        QCOMPARE(f.windows.takeRequests(), toOnboarding);

        NotificationCenter::defaultCenter()->post(LibraryNotifications::shouldOpenOnboarding); // the library is gone
        QVERIFY(f.windows.requests().isEmpty());
    }

    void libraryWindowAppearedRunsSetupAndRecordsTheOpening_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("ready") << Phase::ready << QStringList{QStringLiteral("library_opened"), QStringLiteral("vorla_active_usage")};
        QTest::newRow("signed out") << Phase::signedOut << QStringList{QStringLiteral("library_opened")};
    }

    void libraryWindowAppearedRunsSetupAndRecordsTheOpening()
    {
        QFETCH(Phase, phase);
        QFETCH(QStringList, events);
        AppFixture f(needsStoredSession(phase));
        QVERIFY(f.enterPhase(phase));
        f.windows.openWindow(QStringLiteral("library"));
        QVERIFY(f.app->hasPerformedSetup());
        QCOMPARE(f.eventNames(), events);
        if (phase == Phase::ready)
            QCOMPARE(f.analytics->captures().last().properties.value("trigger"), QVariant("library_opened"));
        // A second opening of a window already on screen only raises it.
        f.windows.openWindow(QStringLiteral("library"));
        QCOMPARE(f.eventNames(), events);
    }

    void becomingActive_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("ready") << Phase::ready << QStringList{QStringLiteral("vorla_active_usage")};
        QTest::newRow("signed out") << Phase::signedOut << QStringList();
    }

    void becomingActive()
    {
        QFETCH(Phase, phase);
        QFETCH(QStringList, events);
        AppFixture f(needsStoredSession(phase));
        QVERIFY(f.enterPhase(phase));
        f.app->appBecameActive();
        QCOMPARE(f.eventNames(), events);
        if (!events.isEmpty())
            QCOMPARE(f.analytics->captures().first().properties.value("trigger"), QVariant("foreground"));
    }

    void captureCommandStartsACaptureOnceTheSessionIsKnown_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("ready") << Phase::ready << QStringList{"--capture"};
        QTest::newRow("still reading the session") << Phase::bootstrapping << QStringList{"--capture"};
        QTest::newRow("with a link") << Phase::ready << QStringList{"vorla://open", "--capture"};
    }
    // "vorla --capture" (forwarded by a second launch) starts a capture tagged as the
    // shortcut's, waiting for the stored session first.
    void captureCommandStartsACaptureOnceTheSessionIsKnown()
    {
        QFETCH(Phase, phase);
        QFETCH(QStringList, arguments);
        AppFixture f(true);
        QVERIFY(f.enterPhase(phase));
        f.app->performSetupIfNeeded(); // as at launch: the capture manager knows the account
        CaptureManager *capture = f.app->captureManager();
        // The capture is closed as soon as it starts: only its start is looked at here.
        QObject guard;
        connect(capture, &CaptureManager::stateChanged, &guard, [capture] {
            if (capture->state() == CaptureManager::CaptureState::selecting)
                capture->closeFlow();
        });

        f.app->handleCommandLine(arguments);

        if (phase == Phase::bootstrapping) {
            QVERIFY(!f.eventNames().contains(QStringLiteral("capture_started")));
            f.account.answerNormally();
            f.account.fake.answerHeld(ScriptedResponse::json(AccountTest::tokenAnswer("fresh-access", "fresh-refresh")));
            QVERIFY(f.account.settle([&] { return f.app->authManager()->phase() == Phase::ready; }));
        }
        QTRY_COMPARE(f.eventNames().count(QStringLiteral("capture_started")), 1);
        for (const auto &event : f.analytics->captures()) {
            if (event.event == QLatin1String("capture_started"))
                QCOMPARE(event.properties.value("surface"), QVariant("hotkey"));
        }
        QCOMPARE(capture->state(), CaptureManager::CaptureState::idle);
    }

    void setupInstallsHooksOnceAndIdentifiesASignedInUser()
    {
        AppFixture f(true);
        QVERIFY(f.enterPhase(Phase::ready));
        const auto saved = AccountTest::launch(f.keychain.saveOpenAIKey(QStringLiteral("sk-test")));
        QVERIFY(f.account.settle([&] { return saved->has_value(); }, 0));
        f.app->performSetupIfNeeded();
        QVERIFY(f.app->authManager()->onBootstrap);
        QVERIFY(f.app->authManager()->onSignedOut);
        QVERIFY(f.app->authManager()->beforeSignOut());
        QCOMPARE(f.app->captureManager()->authManager(), f.app->authManager());
        QVERIFY(f.app->captureManager()->skillExport); // the saves rewrite the skill files
        // New community saves regenerate the profile from the ratings.
        QVERIFY(f.app->captureManager()->profileRegenerator()->signalSources().isComplete());
        QVERIFY(f.app->hotkeyManager());
        QVERIFY(!f.app->hotkeyManager()->isGlobalShortcutReady()); // no key grab on this desktop yet
        QVERIFY(f.account.settle([&] { return !f.analytics->identifies().isEmpty(); }));
        const auto identify = f.analytics->identifies().first();
        QCOMPARE(identify.distinctId, AccountTest::userId.toLower());
        QCOMPARE(identify.set.value("username"), QVariant("ann"));
        QCOMPARE(identify.set.value("has_byok"), QVariant(true));

        HotkeyManager *manager = f.app->hotkeyManager();
        f.app->performSetupIfNeeded();
        QCOMPARE(f.app->hotkeyManager(), manager);
    }

    // The regeneration reads the ratings through a fresh aggregator on the app's backend; a
    // failed read carries the aggregator's description.
    void regenerationReadsTheRatingsOfTheSignedInUser()
    {
        AppFixture f(true);
        QVERIFY(f.enterPhase(Phase::ready));
        f.account.fake.on("GET", "/rest/v1/design_ratings", ScriptedResponse::error(500, "XX000", "ratings asleep"));
        f.account.fake.on("GET", "/rest/v1/portfolio_items", ScriptedResponse::json(QJsonArray{}));
        const ProfileSignalSources &sources = f.app->captureManager()->profileRegenerator()->signalSources();

        const auto summary = AccountTest::launch(sources.fetchSummary());
        const auto lines = AccountTest::launch(sources.fetchPortfolioSummaries());
        QVERIFY(f.account.settle([&] { return summary->has_value() && lines->has_value(); }, 0));
        QVERIFY(!summary->value());
        QVERIFY(!summary->value().error().message.isEmpty());
        QVERIFY(lines->value());
        QCOMPARE(lines->value().value(), std::nullopt); // no portfolio items
        QCOMPARE(f.account.fake.requestsTo("GET", "/rest/v1/design_ratings").size(), 1);
    }

    void trayPopoverOpensTheLibraryThenPostsThePage_data()
    {
        QTest::addColumn<QString>("notification");
        QTest::newRow("settings") << LibraryNotifications::openSettings;
        QTest::newRow("main window only") << "";
    }

    void trayPopoverOpensTheLibraryThenPostsThePage()
    {
        QFETCH(QString, notification);
        AppFixture f;
        QStringList posted;
        QObject context;
        NotificationCenter::defaultCenter()->observe(LibraryNotifications::openSettings, &context,
                                                     [&posted](const QVariant &) {
                                                         posted.append(LibraryNotifications::openSettings);
                                                     });
        f.app->openLibraryFromPopover(notification);
        QCOMPARE(f.windows.requests(), (QStringList{"open:library", "activate"}));
        f.account.clock.advance(249);
        ManualClock::flush();
        QVERIFY(posted.isEmpty());
        f.account.clock.advance(1);
        QTRY_COMPARE(posted.size(), notification.isEmpty() ? 0 : 1);

        f.windows.takeRequests();
        f.app->openSignInFromPopover();
        QCOMPARE(f.windows.requests(), (QStringList{"open:onboarding", "activate"}));
    }

    // Each completed bootstrap loads or makes the user's skill beacon token and registers it.
    void bootstrapRegistersTheSkillBeaconToken()
    {
        AppFixture f(true);
        SkillBeaconTokenCache::setCachedSkillBeaconToken(std::nullopt);
        const QString rpc = QStringLiteral("/rest/v1/rpc/register_skill_beacon_token");
        f.account.fake.on(QStringLiteral("POST"), rpc, ScriptedResponse::empty(204));
        QVERIFY(f.enterPhase(Phase::ready));
        QVERIFY(f.account.settle([&] { return !f.account.fake.requestsTo(QStringLiteral("POST"), rpc).isEmpty(); }));
        const std::optional<SkillBeaconToken> recorded = SkillBeaconTokenCache::cachedSkillBeaconToken();
        QVERIFY(recorded);
        QCOMPARE(recorded->userId.toLower(), AccountTest::userId.toLower());
        const auto stored = AccountTest::launch(f.keychain.load(KeychainStore::skillBeaconTokenAccount(AccountTest::userId)));
        QVERIFY(f.account.settle([&] { return stored->has_value(); }, 0));
        QCOMPARE(**stored, std::optional<QByteArray>(recorded->token.toUtf8()));
    }

    void signedOutHookClearsTheAccountAndPostsOnce()
    {
        AppFixture f(true);
        QVERIFY(f.enterPhase(Phase::ready));
        f.windows.openWindow(QStringLiteral("library"));
        f.windows.takeRequests();
        f.app->libraryStore()->setIsLoading(true);
        SkillBeaconTokenCache::setCachedSkillBeaconToken(SkillBeaconToken{AccountTest::userId, QStringLiteral("beacon")});
        int posts = 0;
        QObject context;
        NotificationCenter::defaultCenter()->observe(LibraryNotifications::authPhaseChanged, &context,
                                                     [&posts](const QVariant &) { ++posts; });

        const auto done = AccountTest::launch(f.app->signedOutHook());
        QVERIFY(f.account.settle([&] { return *done; }));
        QCOMPARE(posts, 1);
        QCOMPARE(f.windows.requests(), toOnboarding);
        QVERIFY(!f.app->libraryStore()->isLoading());
        QVERIFY(!SkillBeaconTokenCache::cachedSkillBeaconToken());
    }

    void legacyStoreFilesAreDeletedAtStart()
    {
        const QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                          + QStringLiteral("/app.vorla.desktop"));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        for (const QString &name : {QStringLiteral("default.store"), QStringLiteral("default.store-wal"),
                                    QStringLiteral("keep.json")}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        AppFixture f;
        QCOMPARE(folder.entryList(QDir::Files), QStringList{QStringLiteral("keep.json")});

        AppFixture again; // nothing left to delete: start-up goes on silently
        QCOMPARE(folder.entryList(QDir::Files), QStringList{QStringLiteral("keep.json")});
    }

    void menuBarIconFollowsTheSetting()
    {
        AppFixture f;
        QVERIFY(f.app->showMenuBarIcon());
        QSignalSpy changed(f.app.get(), &VorlaApp::showMenuBarIconChanged);
        f.defaults->setBool(QStringLiteral("showMenuBarIcon"), false); // written by the settings pages
        QCOMPARE(changed.size(), 1);
        QVERIFY(!f.app->showMenuBarIcon());
        f.app->setShowMenuBarIcon(false);
        QCOMPARE(changed.size(), 1);
        f.app->setShowMenuBarIcon(true);
        QCOMPARE(changed.size(), 2);
    }

    void libraryServiceCountsRatedDesigns()
    {
        AppFixture f(true);
        f.account.fake.on("GET", "/rest/v1/design_ratings", ScriptedResponse::json(QJsonArray{
            QJsonObject{{"rating", 1}, {"sample", QJsonObject{{"category_name", "Cards"}}}},
            QJsonObject{{"rating", -1}, {"sample", QJsonObject{{"category_name", "Cards"}}}}}));
        f.account.fake.on("GET", "/rest/v1/portfolio_projects", ScriptedResponse::json(QJsonArray{}));
        f.account.fake.on("GET", "/rest/v1/portfolio_items", ScriptedResponse::json(QJsonArray{}));
        LibraryService *library = f.app->libraryService();
        QCOMPARE(f.app->libraryService(), library);
        QCoro::waitFor(library->refreshCounts({}, {}));
        QVERIFY(!library->hasCountsError());
        QCOMPARE(library->countsForCategory(QStringLiteral("Cards")), CategoryCounts{.rated = 2});
        const QList<RecordedRequest> reads = f.account.fake.requestsTo("GET", "/rest/v1/design_ratings");
        QCOMPARE(reads.size(), 1);
        QCOMPARE(reads[0].query.queryItemValue("user_id"), "eq." + AccountTest::userIdUpper);
    }
};

QTEST_MAIN(TestAppRouting)
#include "tst_approuting.moc"
