#include "Analytics.h"
#include "FakeOnboardingServices.h"
#include "JsonAssert.h"
#include "OnboardingFlowModel.h"
#include "RecordingAnalyticsClient.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace OnboardingTest;
using Step = OnboardingStep::Step;
using Steps = QList<Step>;

Q_DECLARE_METATYPE(OnboardingTest::Permission)

namespace {

// A flow model over scripted services, with a recording analytics client installed.
struct FlowFixture
{
    explicit FlowFixture(Phase phase, bool preview = false)
    {
        Analytics::setClient(analytics);
        fake.services.setPhase(phase);
        flow.setIsPreview(preview);
        flow.setServices(&fake.services);
    }
    ~FlowFixture() { Analytics::setClient(nullptr); }

    QStringList events() const
    {
        QStringList names;
        for (const auto &capture : analytics->captures())
            names.append(capture.event);
        return names;
    }
    QStringList viewedSteps() const
    {
        QStringList steps;
        for (const auto &capture : analytics->captures()) {
            if (capture.event == QLatin1String("onboarding_step_viewed"))
                steps.append(capture.properties.value(QStringLiteral("step_name")).toString());
        }
        return steps;
    }
    QVariantMap lastProperties(const QString &event) const
    {
        for (auto it = analytics->captures().crbegin(); it != analytics->captures().crend(); ++it) {
            if (it->event == event)
                return it->properties;
        }
        return {};
    }
    // Signs in from the account step, as a step reporting a sign-in does.
    void signInFromAccount()
    {
        flow.chooseEmail(false);
        fake.services.setPhase(Phase::ready);
    }

    std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();
    FakeOnboardingServices fake;
    OnboardingFlowModel flow;
    QSignalSpy finished{&flow, &OnboardingFlowModel::finished};
};

QJsonObject withCommonProperties(QVariantMap properties)
{
    const QVariantMap common = Analytics::commonProperties();
    for (auto it = common.cbegin(); it != common.cend(); ++it)
        properties.insert(it.key(), it.value());
    return QJsonObject::fromVariantMap(properties);
}

} // namespace

// The onboarding flow: routing after sign-in, the step moves, the end of a run, its events
// and the preview.
class TestOnboardingFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsHaveTheirNamesAndOrder()
    {
        QCOMPARE(OnboardingStep::all().size(), OnboardingStep::count);
        QStringList raw;
        for (const Step step : OnboardingStep::all())
            raw.append(OnboardingStep::rawValue(step));
        QCOMPARE(raw, (QStringList{"welcome", "account", "profile", "notifications", "collect", "connect"}));
        QCOMPARE(OnboardingStep::fromRawValue(QStringLiteral("collect")), std::optional(Step::collect));
        QCOMPARE(OnboardingStep::fromRawValue(QStringLiteral("Collect")), std::nullopt);
        QCOMPARE(OnboardingStep::fromRawValue(QString()), std::nullopt);
        QCOMPARE(OnboardingStep::stepsAfter(Step::profile), (Steps{Step::notifications, Step::collect, Step::connect}));
        QVERIFY(OnboardingStep::stepsAfter(Step::connect).isEmpty());
    }

    void profileStepNeed_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<bool>("needed");
        QTest::newRow("complete") << "ana" << "Ana" << false;
        QTest::newRow("no username") << "" << "Ana" << true;
        QTest::newRow("temporary username") << "vorlar-9f8e7d" << "Ana" << true;
        QTest::newRow("prefix inside a name") << "ana-vorlar-" << "Ana" << false;
        QTest::newRow("no display name") << "ana" << "" << true;
        QTest::newRow("blank display name") << "ana" << " \n\t " << true;
    }

    void profileStepNeed()
    {
        QFETCH(QString, username);
        QFETCH(QString, displayName);
        QFETCH(bool, needed);
        QCOMPARE(OnboardingFlowModel::needsProfileStep({username, displayName}), needed);
    }

    // Every account the routing meets, with the queue it builds. "first" is the step shown
    // after routing (welcome or account, where the user signed in: the queue was empty and the
    // flow finished).
    void routing_data()
    {
        QTest::addColumn<bool>("signedInHere");
        QTest::addColumn<bool>("profileNeeded");
        QTest::addColumn<bool>("noActivity");
        QTest::addColumn<Permission>("permission");
        QTest::addColumn<bool>("optedIn");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<Step>("first");
        QTest::addColumn<Steps>("remaining");

        const Permission ask = Permission::notDetermined;
        const Permission denied = Permission::denied;
        const Permission granted = Permission::authorized;
        QTest::newRow("new, profile, reminders not asked") << true << true << false << ask << false << true
                                                          << Step::profile << Steps{Step::notifications, Step::collect, Step::connect};
        QTest::newRow("new, profile, reminders ready") << true << true << false << granted << true << true
                                                      << Step::profile << Steps{Step::collect, Step::connect};
        QTest::newRow("new, profile, reminders denied") << true << true << false << denied << false << true
                                                       << Step::profile << Steps{Step::notifications, Step::collect, Step::connect};
        QTest::newRow("new without designs, reminders ready") << true << false << true << granted << true << true
                                                             << Step::collect << Steps{Step::connect};
        QTest::newRow("new without designs, reminders denied") << true << false << true << denied << false << true
                                                              << Step::notifications << Steps{Step::collect, Step::connect};
        QTest::newRow("new, already signed in, profile") << false << true << false << granted << true << true
                                                        << Step::profile << Steps{Step::collect, Step::connect};
        QTest::newRow("new, already signed in, not asked") << false << false << true << ask << false << true
                                                          << Step::notifications << Steps{Step::collect, Step::connect};
        QTest::newRow("signed in here, reminders ready") << true << false << false << granted << true << false
                                                        << Step::account << Steps{};
        QTest::newRow("signed in here, not asked") << true << false << false << ask << false << false
                                                  << Step::notifications << Steps{};
        QTest::newRow("signed in here, denied") << true << false << false << denied << false << false
                                               << Step::notifications << Steps{};
        QTest::newRow("signed in here, allowed, not opted in") << true << false << false << granted << false << false
                                                              << Step::notifications << Steps{};
        QTest::newRow("signed in here, provisional") << true << false << false << Permission::provisional << true
                                                    << false << Step::notifications << Steps{};
        QTest::newRow("already signed in, reminders ready") << false << false << false << granted << true << false
                                                           << Step::welcome << Steps{};
        QTest::newRow("already signed in, not asked") << false << false << false << ask << false << false
                                                     << Step::notifications << Steps{};
        QTest::newRow("already signed in, denied") << false << false << false << denied << false << false
                                                  << Step::welcome << Steps{};
        QTest::newRow("already signed in, ephemeral") << false << false << false << Permission::ephemeral << true
                                                     << false << Step::welcome << Steps{};
    }

    void routing()
    {
        QFETCH(bool, signedInHere);
        QFETCH(bool, profileNeeded);
        QFETCH(bool, noActivity);
        QFETCH(Permission, permission);
        QFETCH(bool, optedIn);
        QFETCH(bool, isNew);
        QFETCH(Step, first);
        QFETCH(Steps, remaining);

        FlowFixture f(signedInHere ? Phase::signedOut : Phase::ready);
        f.fake.identity = profileNeeded ? OnboardingServices::Identity{QStringLiteral("vorlar-1a2b3c"), QString()}
                                        : OnboardingServices::Identity{QStringLiteral("ana"), QStringLiteral("Ana")};
        f.fake.noActivity = noActivity;
        f.fake.reminders = {permission, optedIn};
        f.flow.start();
        if (signedInHere)
            f.signInFromAccount();

        QCOMPARE(f.fake.loads, 1);
        QCOMPARE(f.fake.activityChecks, profileNeeded ? 0 : 1);
        QCOMPARE(f.fake.reminderRefreshes, 1);
        QCOMPARE(f.flow.signedInHere(), signedInHere);
        QCOMPARE(f.flow.isNewAccount(), isNew);
        QCOMPARE(f.flow.step(), first);
        QCOMPARE(f.flow.remaining(), remaining);
        QVERIFY(!f.flow.isWaiting());
        QVERIFY(!f.flow.isRouting());
        // An empty queue finishes the flow at once.
        QCOMPARE(f.finished.size(), first == Step::welcome || first == Step::account ? 1 : 0);
    }

    // A desktop without a notification service: the reminders step comes once, to say so, and
    // not again at a later sign-in on this computer.
    void routingWithoutANotificationService_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("signedInHere");
        QTest::addColumn<bool>("answeredHere");
        QTest::addColumn<Steps>("queue");
        QTest::newRow("new, never shown") << true << true << false << Steps{Step::notifications, Step::collect, Step::connect};
        QTest::newRow("new, shown before") << true << true << true << Steps{Step::collect, Step::connect};
        QTest::newRow("signed in here, never shown") << false << true << false << Steps{Step::notifications};
        QTest::newRow("signed in here, shown before") << false << true << true << Steps{};
        QTest::newRow("already signed in, shown before") << false << false << true << Steps{};
    }
    void routingWithoutANotificationService()
    {
        QFETCH(bool, isNew);
        QFETCH(bool, signedInHere);
        QFETCH(bool, answeredHere);
        OnboardingServices::Reminders reminders;
        reminders.permission = Permission::unavailable;
        reminders.answeredHere = answeredHere;
        QTEST(OnboardingFlowModel::routeQueue(isNew, false, reminders, signedInHere), "queue");
    }

    // How a run ends: a new account asks for the first session; a user who signed in here asks
    // for it only with no ratings yet (an unreadable count counts as some); anyone else not.
    void finishRule_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("signedInHere");
        QTest::addColumn<std::optional<qint64>>("ratingCount");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("countReads");
        QTest::newRow("new account") << true << true << std::optional<qint64>(12) << true << 0;
        QTest::newRow("signed in here, no ratings") << false << true << std::optional<qint64>(0) << true << 1;
        QTest::newRow("signed in here, 3 ratings") << false << true << std::optional<qint64>(3) << false << 1;
        QTest::newRow("signed in here, count failed") << false << true << std::optional<qint64>() << false << 1;
        QTest::newRow("already signed in") << false << false << std::optional<qint64>(0) << false << 0;
    }

    void finishRule()
    {
        QFETCH(bool, isNew);
        QFETCH(bool, signedInHere);
        QFETCH(std::optional<qint64>, ratingCount);
        QFETCH(bool, result);
        QFETCH(int, countReads);

        FlowFixture f(signedInHere ? Phase::signedOut : Phase::ready);
        f.fake.identity = {QStringLiteral("ana"), QStringLiteral("Ana")};
        f.fake.noActivity = isNew;
        f.fake.reminders = {Permission::denied, false};
        f.fake.ratingCount = ratingCount;
        f.fake.ratingGate.closed = true;
        f.flow.start();
        if (signedInHere)
            f.signInFromAccount();
        // Walk what was queued; the last step ends the run.
        while (f.finished.isEmpty() && f.fake.ratingGate.waiting == 0) {
            if (f.flow.step() == Step::connect)
                f.flow.completeConnect();
            else
                f.flow.advance();
        }
        QCOMPARE(f.fake.ratingCounts, countReads);
        if (countReads > 0) {
            QVERIFY(f.finished.isEmpty()); // the answer waits for the count
            f.fake.ratingGate.open();
            QTRY_COMPARE(f.finished.size(), 1);
        }
        QCOMPARE(f.finished.size(), 1);
        QCOMPARE(f.finished.constFirst().constFirst().toBool(), result);
        QCOMPARE(f.events().count(QStringLiteral("onboarding_completed")), 1);
        // The run is over: nothing more ends it again.
        f.flow.advance();
        f.flow.exitPreview();
        QCOMPARE(f.finished.size(), 1);
    }

    // A new account signing up from the welcome screen, and the events of its run.
    void liveRunRecordsItsEvents()
    {
        FlowFixture f(Phase::signedOut);
        f.fake.newSignUp();
        f.flow.start();
        QCOMPARE(f.viewedSteps(), QStringList{"welcome"});
        VORLA_COMPARE_JSON(withCommonProperties(f.lastProperties(QStringLiteral("onboarding_step_viewed"))),
                           withCommonProperties({{"step", 0},
                                                 {"step_name", "welcome"},
                                                 {"step_count", 6},
                                                 {"flow_version", "macos_onboarding_v1"},
                                                 {"new_account", false}}));
        QCOMPARE(f.lastProperties(QStringLiteral("onboarding_step_viewed")).value("step_count").typeId(), QMetaType::Int);
        QCOMPARE(f.analytics->captures().constFirst().properties.value("platform").toString(), QStringLiteral("macos"));

        f.flow.chooseEmail(false);
        QCOMPARE(f.flow.step(), Step::account);
        QVERIFY(!f.flow.startsWithSignIn());
        f.flow.handleAuthenticated(); // the session is not ready yet: no routing
        QCOMPARE(f.fake.loads, 0);
        f.fake.services.setPhase(Phase::ready);
        QCOMPARE(f.fake.loads, 1); // one pass for the step's report and the phase change
        QCOMPARE(f.flow.step(), Step::profile);
        VORLA_COMPARE_JSON(withCommonProperties(f.lastProperties(QStringLiteral("onboarding_step_viewed"))),
                           withCommonProperties({{"step", 2},
                                                 {"step_name", "profile"},
                                                 {"step_count", 6},
                                                 {"flow_version", "macos_onboarding_v1"},
                                                 {"new_account", true}}));

        f.flow.advance();
        f.flow.advance();
        QCOMPARE(f.flow.step(), Step::collect);
        f.flow.setSavedCount(7);
        f.flow.setCollection(QVariantMap{{"id", "0F1E2D3C-0000-4000-8000-000000000001"}, {"name", "My first collection"}});
        f.flow.advance();
        QCOMPARE(f.flow.step(), Step::connect);
        QCOMPARE(f.flow.collectionName(), QStringLiteral("My first collection"));
        QCOMPARE(f.flow.connectPrimaryTitle(), QStringLiteral("Open Vorla"));
        f.flow.completeConnect();

        QCOMPARE(f.viewedSteps(), (QStringList{"welcome", "account", "profile", "notifications", "collect", "connect"}));
        QCOMPARE(f.events().mid(f.events().size() - 2),
                 (QStringList{"collect_onboarding_completed", "onboarding_completed"}));
        VORLA_COMPARE_JSON(withCommonProperties(f.lastProperties(QStringLiteral("collect_onboarding_completed"))),
                           withCommonProperties({{"source", "macos_collect_onboarding"},
                                                 {"onboarding_version", 1},
                                                 {"saved_count", 7},
                                                 {"uploaded_count", 0},
                                                 {"annotated_design_count", 0}}));
        VORLA_COMPARE_JSON(withCommonProperties(f.lastProperties(QStringLiteral("onboarding_completed"))),
                           withCommonProperties({{"flow_version", "macos_onboarding_v1"},
                                                 {"new_account", true},
                                                 {"fresh_sign_in", true}}));
        QCOMPARE(f.finished.size(), 1);
        QCOMPARE(f.finished.constFirst().constFirst().toBool(), true);
    }

    void connectBackAndCollectSkip()
    {
        FlowFixture f(Phase::ready);
        f.fake.identity = {QStringLiteral("ana"), QStringLiteral("Ana")};
        f.fake.noActivity = true;
        f.fake.reminders = {Permission::authorized, true};
        f.flow.start();
        QCOMPARE(f.flow.step(), Step::collect);
        f.flow.advance();
        QCOMPARE(f.flow.step(), Step::connect);
        f.flow.backToCollect();
        QCOMPARE(f.flow.step(), Step::collect);
        QCOMPARE(f.flow.remaining(), Steps{Step::connect});
        f.flow.advance();
        QCOMPARE(f.flow.step(), Step::connect); // shown a second time
        f.flow.backToCollect();
        f.flow.skipCollect();
        QCOMPARE(f.finished.size(), 1);
        QCOMPARE(f.viewedSteps(), (QStringList{"collect", "connect", "collect", "connect", "collect"}));
        QVERIFY(!f.events().contains(QStringLiteral("collect_onboarding_completed")));
    }

    void waitsForTheSessionThenRoutes()
    {
        FlowFixture f(Phase::awaitingInitialSession);
        f.fake.newSignUp();
        f.flow.start();
        QVERIFY(f.flow.isWaiting());
        QVERIFY(!f.flow.showsStepContent());
        QVERIFY(f.events().isEmpty());
        f.fake.services.setPhase(Phase::bootstrapping);
        QVERIFY(f.flow.isWaiting());
        f.fake.services.setPhase(Phase::ready);
        QVERIFY(f.flow.signedInHere());
        QCOMPARE(f.flow.step(), Step::profile);
        QVERIFY(f.flow.showsStepContent());
    }

    // The window shows before the application's services exist: the welcome step at once,
    // then, when they come, what a start with them would have done, once.
    void servicesArriveAfterTheStart_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<Step>("step");
        QTest::addColumn<QStringList>("viewed");
        QTest::newRow("signed out") << Phase::signedOut << false << Step::welcome << QStringList{"welcome"};
        QTest::newRow("session still loading") << Phase::awaitingInitialSession << true << Step::welcome << QStringList{};
        QTest::newRow("signed in, new account") << Phase::ready << false << Step::profile << QStringList{"profile"};
    }

    void servicesArriveAfterTheStart()
    {
        QFETCH(Phase, phase);
        QFETCH(Step, step);
        FlowFixture f(phase);
        f.fake.newSignUp();
        f.flow.setServices(nullptr);
        f.flow.start();
        QCOMPARE(f.flow.step(), Step::welcome);
        QVERIFY(f.flow.showsStepContent());
        QVERIFY(f.events().isEmpty());

        f.flow.setServices(&f.fake.services);
        QTRY_COMPARE(f.flow.step(), step);
        QTEST(f.flow.isWaiting(), "waiting");
        QTEST(f.viewedSteps(), "viewed");
        // Handed again (the window's properties set once more): nothing runs twice.
        f.flow.setServices(nullptr);
        f.flow.setServices(&f.fake.services);
        QTEST(f.viewedSteps(), "viewed");
    }

    void failedProfileLoadOffersRetry()
    {
        FlowFixture f(Phase::signedOut);
        f.fake.returningUser();
        f.fake.loadSucceeds = false;
        f.flow.start();
        f.signInFromAccount();
        QCOMPARE(f.flow.resolveError(),
                 QStringLiteral("We couldn’t load your profile. Check your connection and try again."));
        QCOMPARE(f.flow.step(), Step::account);
        QVERIFY(f.flow.remaining().isEmpty());
        QVERIFY(!f.flow.isWaiting());
        QVERIFY(!f.flow.isRouting());
        QVERIFY(!f.flow.showsStepContent());

        f.fake.loadSucceeds = true;
        f.flow.retryRoute();
        QCOMPARE(f.fake.loads, 2);
        QVERIFY(f.flow.resolveError().isEmpty());
        QCOMPARE(f.flow.step(), Step::notifications);
    }

    // A routing pass holds off every other until it is done.
    void oneRoutingPassAtATime()
    {
        FlowFixture f(Phase::signedOut);
        f.fake.newSignUp();
        f.fake.loadGate.closed = true;
        f.flow.start();
        f.signInFromAccount();
        QVERIFY(f.flow.isRouting());
        QVERIFY(f.flow.isWaiting());
        f.flow.handleAuthenticated();
        f.flow.retryRoute();
        QCOMPARE(f.fake.loads, 1);
        f.fake.loadGate.open();
        QTRY_COMPARE(f.flow.step(), Step::profile);
        QVERIFY(!f.flow.isRouting());
        QCOMPARE(f.viewedSteps(), (QStringList{"welcome", "account", "profile"}));
        // Past welcome and account, later triggers change nothing.
        f.flow.handleAuthenticated();
        QCOMPARE(f.fake.loads, 1);
    }

    // Signing out while routing waits: the pass stops quietly, the flow is back at welcome with
    // no error, no queue and no move.
    void signOutDuringRouting_data()
    {
        QTest::addColumn<QString>("held");
        QTest::newRow("profile load") << "load";
        QTest::newRow("activity check") << "activity";
        QTest::newRow("reminders") << "reminders";
    }

    void signOutDuringRouting()
    {
        QFETCH(QString, held);
        FlowFixture f(Phase::signedOut);
        f.fake.returningUser();
        f.fake.reminders = {Permission::denied, false};
        Gate &gate = held == "load" ? f.fake.loadGate : held == "activity" ? f.fake.activityGate : f.fake.remindersGate;
        gate.closed = true;
        f.flow.start();
        f.signInFromAccount();
        QCOMPARE(gate.waiting, 1);

        f.fake.loadSucceeds = false; // a load cut short by the sign-out reports a failure
        f.fake.services.setPhase(Phase::signedOut);
        QCOMPARE(f.flow.step(), Step::welcome);
        gate.open();
        QTRY_COMPARE(gate.waiting, 0);
        QCoreApplication::processEvents();

        QCOMPARE(f.flow.step(), Step::welcome);
        QVERIFY(f.flow.resolveError().isEmpty());
        QVERIFY(f.flow.remaining().isEmpty());
        QVERIFY(!f.flow.isWaiting());
        QVERIFY(!f.flow.isRouting());
        QVERIFY(!f.flow.signedInHere());
        QVERIFY(f.finished.isEmpty());
        QCOMPARE(f.viewedSteps(), (QStringList{"welcome", "account", "welcome"}));
    }

    // Signing in again while the old pass still waits: the new account routes at once, and the
    // old pass, when it wakes, leaves it alone.
    void signInAgainWhileAnOldPassWaits()
    {
        FlowFixture f(Phase::signedOut);
        f.fake.returningUser();
        f.fake.reminders = {Permission::denied, false};
        f.fake.remindersGate.closed = true;
        f.flow.start();
        f.signInFromAccount();
        QCOMPARE(f.fake.remindersGate.waiting, 1);
        f.fake.services.setPhase(Phase::signedOut);

        f.fake.remindersGate.closed = false; // the new pass goes through at once
        f.fake.newSignUp();
        f.signInFromAccount();
        QCOMPARE(f.fake.loads, 2);
        QCOMPARE(f.flow.step(), Step::profile);
        QCOMPARE(f.flow.remaining(), (Steps{Step::notifications, Step::collect, Step::connect}));

        f.fake.remindersGate.open();
        QTRY_COMPARE(f.fake.remindersGate.waiting, 0);
        QCoreApplication::processEvents();
        QCOMPARE(f.flow.step(), Step::profile);
        QCOMPARE(f.flow.remaining(), (Steps{Step::notifications, Step::collect, Step::connect}));
        QVERIFY(f.flow.isNewAccount());
    }

    // The session leaving ready without a sign-out (a new bootstrap) also stops the pass.
    void phaseLeavingReadyStopsThePass()
    {
        FlowFixture f(Phase::ready);
        f.fake.returningUser();
        f.fake.reminders = {Permission::authorized, true};
        f.fake.activityGate.closed = true;
        f.flow.start();
        QVERIFY(f.flow.isRouting());
        f.fake.services.setPhase(Phase::bootstrapping);
        f.fake.activityGate.open();
        QTRY_VERIFY(!f.flow.isRouting());
        QVERIFY(!f.flow.isWaiting());
        QCOMPARE(f.flow.step(), Step::welcome);
        QVERIFY(f.finished.isEmpty());
        // Ready again at welcome: routing runs afresh.
        f.fake.services.setPhase(Phase::ready);
        QCOMPARE(f.fake.loads, 2);
        QCOMPARE(f.finished.size(), 1);
    }

    void signOutResetsTheRun()
    {
        FlowFixture f(Phase::ready);
        f.fake.identity = {QStringLiteral("ana"), QStringLiteral("Ana")};
        f.fake.noActivity = true;
        f.flow.start();
        QCOMPARE(f.flow.step(), Step::notifications);
        f.flow.advance();
        f.flow.setCollection(QVariantMap{{"id", "x"}, {"name", "Mine"}});
        f.flow.setSavedCount(4);
        f.fake.services.setPhase(Phase::signedOut);
        QCOMPARE(f.flow.step(), Step::welcome);
        QVERIFY(f.flow.remaining().isEmpty());
        QVERIFY(!f.flow.collection().isValid());
        QCOMPARE(f.flow.savedCount(), 4);
        QVERIFY(f.flow.isNewAccount()); // left as it was
    }

    // Preview: the screens without the account or analytics.
    void previewWalk()
    {
        FlowFixture f(Phase::ready, true);
        f.flow.start();
        QCOMPARE(f.flow.step(), Step::welcome);
        QCOMPARE(f.flow.remaining(), (Steps{Step::account, Step::profile, Step::notifications, Step::collect, Step::connect}));
        f.flow.chooseEmail(true);
        QCOMPARE(f.flow.step(), Step::account);
        f.flow.handleAuthenticated();
        QCOMPARE(f.flow.step(), Step::profile);
        QCOMPARE(f.flow.remaining(), (Steps{Step::notifications, Step::collect, Step::connect}));
        f.fake.services.setPhase(Phase::signedOut);
        QCOMPARE(f.flow.step(), Step::profile);
        f.flow.selectStep(Step::collect);
        QCOMPARE(f.flow.remaining(), Steps{Step::connect});
        f.flow.selectStep(Step::collect);
        QCOMPARE(f.flow.step(), Step::collect);
        f.flow.advance();
        f.flow.completeConnect();
        QCOMPARE(f.finished.size(), 1);
        QCOMPARE(f.finished.constFirst().constFirst().toBool(), false);
        QVERIFY(f.analytics->captures().isEmpty());
        QCOMPARE(f.fake.loads + f.fake.reminderRefreshes + f.fake.ratingCounts, 0);
    }

    void previewExit()
    {
        FlowFixture f(Phase::signedOut, true);
        f.flow.start();
        f.flow.selectStep(Step::notifications);
        f.flow.exitPreview();
        QCOMPARE(f.finished.size(), 1);
        QCOMPARE(f.finished.constFirst().constFirst().toBool(), false);
        QVERIFY(f.analytics->captures().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOnboardingFlow)
#include "tst_onboardingflow.moc"
