#include "LibraryNotifications.h"
#include "PendingWork.h"
#include "AppCommands.h"
#include "AppFixture.h"
#include "CaptureManager.h"
#include "MacPushService.h"
#include "NotificationCenter.h"
#include "SoftwareUpdater.h"

#include <QTest>

using namespace AppTest;

class TestAppDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void launchRecordsTheOpeningThenRoutesAfterADelay()
    {
        AppFixture f;
        QVERIFY(f.enterPhase(Phase::signedOut));
        f.app->evaluateBody();
        f.app->appDelegate()->applicationDidFinishLaunching();

        QCOMPARE(f.eventNames(), QStringList{QStringLiteral("app_opened")});
        QCOMPARE(f.analytics->captures().first().properties.value("platform"), QVariant("macos"));
        QCOMPARE(f.windows.takeRequests(), QStringList{QStringLiteral("activate")});
        // The router installed by the wiring is not run again at once: the wiring came first.
        QCoreApplication::processEvents();
        QVERIFY(f.windows.requests().isEmpty());
        f.account.clock.advance(149);
        QVERIFY(f.windows.requests().isEmpty());
        QVERIFY(!f.app->hasPerformedSetup());

        f.account.clock.advance(1);
        QVERIFY(f.app->hasPerformedSetup());
        QCOMPARE(f.windows.requests(), (QStringList{QStringLiteral("dismiss:library"), QStringLiteral("open:onboarding")}));
        // Setup consumed the delegate's deferral: the next phase change on the main window routes again.
        QVERIFY(!f.app->appDelegate()->shouldDeferLaunchRouting());
        QVERIFY(f.app->pendingLaunchRoute());
        QCOMPARE(f.eventNames(), QStringList{QStringLiteral("app_opened")});
    }

    void everyPhaseChangeRunsTheLaunchRouter()
    {
        AppFixture f(true);
        f.defaults->setBool(QStringLiteral("hasCompletedOnboarding"), true);
        f.account.answerNormally();
        f.app->evaluateBody();
        f.app->appDelegate()->applicationDidFinishLaunching();
        f.windows.takeRequests();
        // Routing at 0.15 s meets an unsettled phase; the bootstrap's "vorlaAuthPhaseChanged"
        // routes to the library.
        QVERIFY(f.account.settle([&] { return f.windows.requests().contains(QStringLiteral("open:library")); }));
        QCOMPARE(f.app->authManager()->phase(), Phase::ready);
    }

    void routerInstalledAfterLaunchRunsOnce()
    {
        AppFixture f;
        QVERIFY(f.enterPhase(Phase::signedOut));
        AppDelegate *delegate = f.app->appDelegate();
        delegate->applicationDidFinishLaunching();
        int runs = 0;
        delegate->installLaunchRouter([&runs] { ++runs; });
        QCOMPARE(runs, 0); // asynchronously
        QTRY_COMPARE(runs, 1);
        PendingWork::finish();
        QCOMPARE(runs, 1);
    }

    void reopenAnswersTrueAndRunsTheRouterOnlyWithoutWindows()
    {
        AppFixture f;
        AppDelegate *delegate = f.app->appDelegate();
        QVERIFY(delegate->applicationShouldHandleReopen(false)); // nothing installed yet
        int runs = 0;
        delegate->reopenRouter = [&runs] { ++runs; };
        QVERIFY(delegate->applicationShouldHandleReopen(true));
        QCOMPARE(runs, 0);
        QVERIFY(delegate->applicationShouldHandleReopen(false));
        QCOMPARE(runs, 1);
    }

    void failedPushRegistrationShowsTheMessage()
    {
        AppFixture f;
        AppDelegate *delegate = f.app->appDelegate();
        delegate->didFailToRegisterForRemoteNotifications(); // no push service yet: ignored
        f.app->evaluateBody();
        MacPushService *push = f.app->pushService();
        QCOMPARE(delegate->pushService(), push);
        push->setBusy(true);
        delegate->didFailToRegisterForRemoteNotifications();
        QVERIFY(!push->busy());
        QCOMPARE(push->error(), QStringLiteral("This copy of Vorla could not register for notifications. "
                                               "Please check for an app update."));
    }

    void presentLibraryForUploadOpensActivatesAndPosts()
    {
        AppFixture f;
        QStringList posted;
        QObject context;
        NotificationCenter::defaultCenter()->observe(LibraryNotifications::openLibraryUpload, &context,
                                                     [&posted](const QVariant &) {
                                                         posted.append(LibraryNotifications::openLibraryUpload);
                                                     });
        f.app->presentLibraryForUpload(); // no window opener wired yet
        QCOMPARE(f.windows.takeRequests(), QStringList{QStringLiteral("activate")});
        f.app->evaluateBody();
        f.app->pushService()->openUpload();
        QCOMPARE(f.windows.takeRequests(), (QStringList{QStringLiteral("open:library"), QStringLiteral("activate")}));
        QCOMPARE(posted.size(), 2);
    }

    void menuCommands()
    {
        AppFixture f;
        AppCommands *commands = f.app->commands();
        QCOMPARE(commands->settingsShortcut(), QStringLiteral("Ctrl+,"));
        QCOMPARE(commands->uploadImageShortcut(), QStringLiteral("Ctrl+Shift+U"));
        QVERIFY(commands->newScreenshotEnabled());
        // Disabled until the updater's first value arrives, on the next turn of the loop.
        QVERIFY(!commands->checkForUpdatesEnabled());
        QTRY_VERIFY(commands->checkForUpdatesEnabled());

        QStringList posted;
        QObject context;
        NotificationCenter::defaultCenter()->observe(LibraryNotifications::openSettings, &context,
                                                     [&](const QVariant &) {
                                                         posted.append(f.windows.isWindowOpen("library") ? "open" : "closed");
                                                     });
        commands->openSettings();
        QCOMPARE(f.windows.requests(), QStringList{QStringLiteral("open:library")});
        QCOMPARE(posted, QStringList{QStringLiteral("open")}); // posted after the window opened
    }
};

QTEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
