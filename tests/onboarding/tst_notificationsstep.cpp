#include "Analytics.h"
#include "FakeOnboardingServices.h"
#include <QJsonDocument>
#include <QJsonObject>
#include "LibraryNotifications.h"
#include "ManualClock.h"
#include "NotificationCenter.h"
#include "NotificationsStepController.h"
#include "RecordedEvents.h"
#include "RecordingAnalyticsClient.h"

#include <QSignalSpy>
#include <QTest>

// The reminders step: what each button records and does for each permission, the denied
// state, and the silent preview.
namespace {

using namespace OnboardingTest;

struct StepFixture
{
    StepFixture()
    {
        Analytics::setClient(analytics);
        step.setServices(&fake.services);
        step.setClock(&clock);
        step.setNotificationCenter(&center);
        step.openDesktopSettings = [this] {
            ++desktopOpens;
            return desktopOpens <= desktopCanOpen;
        };
        center.observe(LibraryNotifications::openSettings, &step, [this](const QVariant &) { ++settingsPosts; });
    }
    ~StepFixture() { Analytics::setClient(nullptr); }

    QStringList events() const { return recordedEvents(*analytics); }

    static OnboardingServices::Reminders permission(Permission permission)
    {
        OnboardingServices::Reminders reminders;
        reminders.permission = permission;
        return reminders;
    }

    std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();
    FakeOnboardingServices fake;
    ManualClock clock;
    NotificationCenter center;
    NotificationsStepController step;
    QSignalSpy continued{&step, &NotificationsStepController::continued};
    int desktopOpens = 0;
    int desktopCanOpen = 1;
    int settingsPosts = 0;
};

} // namespace


class TestNotificationsStep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void examplesAndStatusTexts()
    {
        const QList<NotificationsStepController::Example> &examples = NotificationsStepController::examples();
        QCOMPARE(examples.size(), 3);
        QCOMPARE(examples.at(0).title, "Start with a design you love");
        QCOMPARE(examples.at(1).body, "Working on a screen? Open your AI tool with a prompt that uses your Vorla profile "
                                      "and saved designs.");
        QCOMPARE(examples.at(2).title, "Your Vorla is connected. Try it on a screen.");
        QCOMPARE(examples.at(2).body, "Ask your AI tool to use your Vorla profile and saved designs to suggest three "
                                      "changes to a screen you’re working on.");
        QCOMPARE(NotificationsStepController::statusText(Permission::notDetermined), "not_determined");
        QCOMPARE(NotificationsStepController::statusText(Permission::denied), "denied");
        QCOMPARE(NotificationsStepController::statusText(Permission::authorized), "authorized");
        QCOMPARE(NotificationsStepController::statusText(Permission::provisional), "provisional");
        QCOMPARE(NotificationsStepController::statusText(Permission::ephemeral), "unknown");
    }

    void turnOnRecordsBeforeAndAfter_data()
    {
        QTest::addColumn<Permission>("before");
        QTest::addColumn<Permission>("after");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("not determined, granted")
            << Permission::notDetermined << Permission::authorized
            << QStringList{"push_permission_prompted {\"prior_status\":\"not_determined\",\"source\":\"onboarding\","
                           "\"system_prompt_shown\":true}",
                           "push_permission_result {\"granted\":true,\"source\":\"onboarding\","
                           "\"system_prompt_shown\":true}"};
        QTest::newRow("not determined, refused")
            << Permission::notDetermined << Permission::denied
            << QStringList{"push_permission_prompted {\"prior_status\":\"not_determined\",\"source\":\"onboarding\","
                           "\"system_prompt_shown\":true}",
                           "push_permission_result {\"granted\":false,\"source\":\"onboarding\","
                           "\"system_prompt_shown\":true}"};
        QTest::newRow("already authorized")
            << Permission::authorized << Permission::authorized
            << QStringList{"push_permission_prompted {\"prior_status\":\"authorized\",\"source\":\"onboarding\","
                           "\"system_prompt_shown\":false}",
                           "push_permission_result {\"granted\":true,\"source\":\"onboarding\","
                           "\"system_prompt_shown\":false}"};
        QTest::newRow("provisional is not granted")
            << Permission::provisional << Permission::provisional
            << QStringList{"push_permission_prompted {\"prior_status\":\"provisional\",\"source\":\"onboarding\","
                           "\"system_prompt_shown\":false}",
                           "push_permission_result {\"granted\":false,\"source\":\"onboarding\","
                           "\"system_prompt_shown\":false}"};
        QTest::newRow("denied")
            << Permission::denied << Permission::denied
            << QStringList{"push_permission_prompted {\"prior_status\":\"denied\",\"source\":\"onboarding\","
                           "\"system_prompt_shown\":false}",
                           "push_permission_result {\"granted\":false,\"source\":\"onboarding\","
                           "\"system_prompt_shown\":false}"};
        QTest::newRow("other status")
            << Permission::ephemeral << Permission::ephemeral
            << QStringList{"push_permission_prompted {\"prior_status\":\"unknown\",\"source\":\"onboarding\","
                           "\"system_prompt_shown\":false}",
                           "push_permission_result {\"granted\":false,\"source\":\"onboarding\","
                           "\"system_prompt_shown\":false}"};
    }

    void turnOnRecordsBeforeAndAfter()
    {
        QFETCH(Permission, before);
        QFETCH(Permission, after);
        QFETCH(QStringList, events);
        StepFixture f;
        f.fake.reminders = StepFixture::permission(before);
        f.fake.afterEnable = StepFixture::permission(after);
        f.fake.enableGate.closed = true;
        QSignalSpy asking(&f.step, &NotificationsStepController::isAskingChanged);

        f.step.requestPermission();
        QVERIFY(f.step.isAsking());
        QTRY_COMPARE(f.fake.enableGate.waiting, 1);
        QCOMPARE(f.events(), events.mid(0, 1));
        // A second click while asking starts nothing.
        f.step.requestPermission();
        f.step.declineNotifications();
        f.fake.enableGate.open();
        QTRY_COMPARE(f.continued.count(), 1);

        QCOMPARE(f.events(), events);
        QCOMPARE(f.fake.enables, 1);
        QCOMPARE(f.fake.reminderRefreshes, 2);
        QVERIFY(!f.step.isAsking());
        QCOMPARE(asking.count(), 2);
        QCOMPARE(f.analytics->captures().constFirst().properties.value("platform"), QVariant("macos"));
    }

    // A failed opt-in is the push service's to report; the step records what it reads and moves on.
    void failedEnableStillContinues()
    {
        StepFixture f;
        f.fake.enableSucceeds = false;
        f.fake.afterEnable = StepFixture::permission(Permission::authorized);
        f.step.requestPermission();
        QTRY_COMPARE(f.continued.count(), 1);
        QCOMPARE(f.events().last(), "push_permission_result {\"granted\":false,\"source\":\"onboarding\","
                                    "\"system_prompt_shown\":true}");
    }

    // Where the desktop runs no notification service, "Turn on notifications" cannot do
    // anything: the step says so and waits for "Continue"; every answer is remembered, so that
    // the step is not shown again on this computer.
    void withoutANotificationServiceTheStepSaysSo()
    {
        StepFixture f;
        int answers = 0;
        f.fake.services.rememberRemindersAnswered = [&answers] { ++answers; };
        f.fake.reminders = StepFixture::permission(Permission::unavailable);
        f.fake.afterEnable = StepFixture::permission(Permission::unavailable);
        f.step.requestPermission();
        QTRY_VERIFY(f.step.isUnavailable());
        QVERIFY(!f.step.isAsking());
        QCOMPARE(f.continued.count(), 0);
        QCOMPARE(answers, 1);
        QCOMPARE(NotificationsStepController::unavailableText(),
                 QStringLiteral("Reminders need the desktop’s notification service, and none is running. Start your "
                                "desktop’s notification service, or install one such as dunst or mako, then turn "
                                "reminders on in Settings."));
        f.step.continueWithout();
        QCOMPARE(f.continued.count(), 1);
        QCOMPARE(answers, 2);

        // Known on appearing: the step says so before anything is pressed.
        StepFixture shown;
        shown.fake.reminders = StepFixture::permission(Permission::unavailable);
        shown.step.appear();
        QTRY_VERIFY(shown.step.isUnavailable());
        QVERIFY(!shown.step.isDenied());

        // "Not now" is an answer too.
        StepFixture declined;
        int declines = 0;
        declined.fake.services.rememberRemindersAnswered = [&declines] { ++declines; };
        declined.step.declineNotifications();
        QCOMPARE(declines, 1);
    }

    void notNowContinuesAtOnce()
    {
        StepFixture f;
        f.step.declineNotifications();
        QCOMPARE(f.continued.count(), 1);
        QCOMPARE(f.events(), QStringList{"push_permission_result {\"choice\":\"not_now\",\"granted\":false,"
                                         "\"source\":\"onboarding\",\"system_prompt_shown\":false}"});
        QCOMPARE(f.fake.reminderRefreshes, 0);
        QCOMPARE(f.fake.enables, 0);
    }

    void appearingReadsTheDeniedState_data()
    {
        QTest::addColumn<Permission>("permission");
        QTest::addColumn<bool>("denied");
        QTest::newRow("not determined") << Permission::notDetermined << false;
        QTest::newRow("authorized") << Permission::authorized << false;
        QTest::newRow("provisional") << Permission::provisional << false;
        QTest::newRow("denied") << Permission::denied << true;
    }

    void appearingReadsTheDeniedState()
    {
        QFETCH(Permission, permission);
        QFETCH(bool, denied);
        StepFixture f;
        f.fake.reminders = StepFixture::permission(permission);
        f.step.appear();
        QTRY_COMPARE(f.fake.reminderRefreshes, 1);
        QCOMPARE(f.step.isDenied(), denied);
        QVERIFY(f.events().isEmpty());
        QCOMPARE(f.continued.count(), 0);
    }

    // "Open system settings" records its event and stays; the desktop's settings open when a
    // settings program is known, else Vorla's own settings.
    void openSettingsStays_data()
    {
        QTest::addColumn<int>("desktopCanOpen");
        QTest::addColumn<int>("settingsPosts");
        QTest::newRow("desktop settings") << 1 << 0;
        QTest::newRow("no settings program") << 0 << 1;
    }

    void openSettingsStays()
    {
        QFETCH(int, desktopCanOpen);
        QFETCH(int, settingsPosts);
        StepFixture f;
        f.desktopCanOpen = desktopCanOpen;
        f.fake.reminders = StepFixture::permission(Permission::denied);
        f.step.appear();
        QTRY_VERIFY(f.step.isDenied());
        f.step.openSettings();
        QCOMPARE(f.desktopOpens, 1);
        QCOMPARE(f.settingsPosts, settingsPosts);
        QCOMPARE(f.events(), QStringList{"push_permission_prompted {\"opened_settings\":true,\"prior_status\":\"denied\","
                                         "\"source\":\"onboarding\",\"system_prompt_shown\":false}"});
        QCOMPARE(f.continued.count(), 0);
        QVERIFY(f.step.isDenied());
    }

    void previewAsksNothing()
    {
        StepFixture f;
        f.step.setIsPreview(true);
        f.fake.reminders = StepFixture::permission(Permission::denied);
        f.step.appear();
        ManualClock::flush();
        QVERIFY(!f.step.isDenied());

        f.step.requestPermission();
        QVERIFY(f.step.isAsking());
        f.clock.advance(399);
        QCOMPARE(f.continued.count(), 0);
        f.clock.advance(1);
        QTRY_COMPARE(f.continued.count(), 1);
        QVERIFY(!f.step.isAsking());

        f.step.declineNotifications();
        QCOMPARE(f.continued.count(), 2);
        QCOMPARE(f.fake.reminderRefreshes, 0);
        QCOMPARE(f.fake.enables, 0);
        QVERIFY(f.analytics->captures().isEmpty());
    }

    // The step can go away while it asks (the window closes): nothing runs on afterwards.
    void stepGoneWhileAsking()
    {
        StepFixture f;
        auto *step = new NotificationsStepController;
        step->setServices(&f.fake.services);
        QSignalSpy continued(step, &NotificationsStepController::continued);
        f.fake.enableGate.closed = true;
        step->requestPermission();
        QTRY_COMPARE(f.fake.enableGate.waiting, 1);
        delete step;
        f.fake.enableGate.open();
        QTRY_COMPARE(f.fake.enableGate.waiting, 0);
        QCOMPARE(f.fake.reminderRefreshes, 1);
        QCOMPARE(f.events().size(), 1);
    }
};

QTEST_MAIN(TestNotificationsStep)
#include "tst_notificationsstep.moc"
