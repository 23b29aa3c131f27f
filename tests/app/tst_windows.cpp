#include "AppCommands.h"
#include "AppFixture.h"
#include "CaptureManager.h"
#include "FirstSessionJourney.h"
#include "LibraryNotifications.h"
#include "LibraryPlaceMemory.h"
#include "LibraryViewModel.h"
#include "ManualClock.h"
#include "MenuBarExtra.h"
#include "NotificationCenter.h"
#include "OnboardingController.h"
#include "OnboardingFlowModel.h"
#include "OnboardingServices.h"
#include "QmlTestHelper.h"
#include "QmlWindowRouter.h"
#include "RecordingUrlOpener.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

using namespace AppTest;

namespace {

// The visible items of that name in the window, popups and loaded items included.
QList<QQuickItem *> visibleItemsNamed(QQuickItem *item, const QString &name)
{
    QList<QQuickItem *> found;
    if (!item || !item->isVisible())
        return found;
    if (item->objectName() == name)
        found.append(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        found += visibleItemsNamed(child, name);
    return found;
}

// Tells when the QML loader thread asks for one file.
class FileRequestWatch : public QQmlAbstractUrlInterceptor
{
public:
    explicit FileRequestWatch(QUrl awaited)
        : m_awaited(std::move(awaited))
    {
    }
    QUrl intercept(const QUrl &url, DataType) override
    {
        if (url == m_awaited)
            m_requested.release();
        return url;
    }
    bool waitForRequest(int milliseconds) { return m_requested.tryAcquire(1, milliseconds); }

private:
    const QUrl m_awaited;
    QSemaphore m_requested;
};

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onboardingWindowLoadsWithoutWarnings()
    {
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadModuleType("Vorla.App", "OnboardingWindow"));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QCOMPARE(window->title(), QStringLiteral("Welcome to Vorla"));
        QCOMPARE(window->size(), QSize(1060, 720));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    void windowRootsLoadWithTheOwnedObjects_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::newRow("onboarding") << "OnboardingWindow" << "Welcome to Vorla" << QSize(1060, 720);
        QTest::newRow("library") << "LibraryWindow" << "Vorla" << QSize(1060, 700);
        QTest::newRow("tray popover") << "MenuBarPopoverWindow" << "" << QSize(340, 155); // signed out
    }

    void windowRootsLoadWithTheOwnedObjects()
    {
        QFETCH(QString, typeName);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        AppFixture f;
        QVERIFY(f.enterPhase(Phase::signedOut));
        const QVariantMap properties = typeName == "OnboardingWindow" ? f.app->onboardingWindowProperties()
                                       : typeName == "LibraryWindow"  ? f.app->libraryWindowProperties()
                                                                      : f.app->menuBarPopoverProperties();
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadModuleType("Vorla.App", typeName, properties));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            QVERIFY2(window->property(qPrintable(it.key())) == it.value(), qPrintable(it.key()));
        QCOMPARE(window->title(), title);
        QCOMPARE(window->size(), size);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // A link no browser opened, from anywhere in the window, shows once at the window's top with
    // the link and "Copy link" until the user closes it; a second failure of the same link
    // adds nothing.
    void unopenedLinkShowsOnceAtTheWindowsTop_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::newRow("onboarding") << "OnboardingWindow";
        QTest::newRow("library") << "LibraryWindow";
    }

    void unopenedLinkShowsOnceAtTheWindowsTop()
    {
        QFETCH(QString, typeName);
        RecordingUrlOpener opener;
        opener.setResult(false);
        AppFixture f;
        QVERIFY(f.enterPhase(Phase::signedOut));
        const QVariantMap properties = typeName == "OnboardingWindow" ? f.app->onboardingWindowProperties()
                                                                      : f.app->libraryWindowProperties();
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadModuleType("Vorla.App", typeName, properties));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(visibleItemsNamed(window->contentItem(), "unopenedLinkBanner").isEmpty());

        const QUrl terms(QStringLiteral("http://127.0.0.1:8123/terms"));
        UrlOpener::shared()->open(terms);
        UrlOpener::shared()->open(terms);
        QTRY_COMPARE(visibleItemsNamed(window->contentItem(), "unopenedLinkBanner").size(), 1);
        QQuickItem *banner = visibleItemsNamed(window->contentItem(), "unopenedLinkBanner").constFirst();
        QCOMPARE(visibleItemsNamed(banner, "unopenedLinkMessage").constFirst()->property("text").toString(),
                 "No web browser could be opened. Open this link in your browser:");
        QCOMPARE(visibleItemsNamed(banner, "unopenedLinkText").constFirst()->property("text").toString(),
                 "http://127.0.0.1:8123/terms");
        QCOMPARE(visibleItemsNamed(banner, "copyUnopenedLinkButton").constFirst()->property("text").toString(),
                 "Copy link");
        QCOMPARE(visibleItemsNamed(window->contentItem(), "unopenedLinkMessage").size(), 1);
        QCOMPARE(banner->mapToScene(QPointF(banner->width() / 2, 0)).x(), window->width() / 2.0);
        QVERIFY(banner->mapToScene(QPointF(0, 0)).y() < window->height() / 4.0);
        QCOMPARE(banner->width(), 520.0);
        QVERIFY(banner->height() < 120);

        // A new link takes the place of the one shown.
        UrlOpener::shared()->open(QUrl(QStringLiteral("http://127.0.0.1:8123/privacy")));
        QTRY_COMPARE(visibleItemsNamed(banner, "unopenedLinkText").constFirst()->property("text").toString(),
                     "http://127.0.0.1:8123/privacy");
        QCOMPARE(visibleItemsNamed(window->contentItem(), "unopenedLinkBanner").size(), 1);

        QQuickItem *close = visibleItemsNamed(banner, "dismissUnopenedLinkButton").constFirst();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, close->mapToScene(QPointF(13, 13)).toPoint());
        QTRY_VERIFY(visibleItemsNamed(window->contentItem(), "unopenedLinkBanner").isEmpty());
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    void libraryWindowCarriesTheMenuCommands()
    {
        AppFixture f;
        QmlTestHelper qml;
        QObject *window = qml.loadModuleType("Vorla.App", "LibraryWindow", f.app->libraryWindowProperties());
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QStringList items;
        QStringList shortcuts;
        const QQmlListReference actions(window, "commandActions");
        for (qsizetype i = 0; i < actions.count(); ++i) {
            items.append(actions.at(i)->property("text").toString());
            shortcuts.append(actions.at(i)->property("shortcut").toString());
        }
        QCOMPARE(items, (QStringList{"Settings…", "Check for Updates...", "Quit", "New Screenshot", "New Recording", "Upload Image…"}));
        QCOMPARE(shortcuts, (QStringList{"Ctrl+,", "", "Ctrl+Q", "", "", "Ctrl+Shift+U"}));
        QVERIFY(QMetaObject::invokeMethod(actions.at(2), "trigger"));
        QCOMPARE(f.quitRequests, 1);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // The tray icon's menu quits the app too.
    void trayMenuQuits()
    {
        AppFixture f;
        QQmlEngine engine;
        MenuBarExtra tray(f.app.get(), &engine);
        QAction *quit = tray.menu()->findChild<QAction *>(QStringLiteral("trayQuit"));
        QVERIFY(quit);
        QCOMPARE(quit->text(), QStringLiteral("Quit"));
        QCOMPARE(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        quit->trigger();
        QCOMPARE(f.quitRequests, 1);
    }

    // Each control of the tray's popover opens its window: the main window (on a page, which is
    // asked for 0.25 s later), the sign-in window, or quits; a page closes the popover.
    void trayPopoverControlsOpenTheirWindows_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("windows");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<int>("quits");
        QTest::addColumn<bool>("staysOpen");
        const QStringList library{"open:library", "activate"};
        QTest::newRow("open") << true << "openButton" << library << QStringList() << 0 << false;
        QTest::newRow("discover") << true << "discoverRow" << library
                                  << QStringList{LibraryNotifications::openDiscover} << 0 << false;
        QTest::newRow("ai tools") << true << "aiToolsRow" << library
                                  << QStringList{LibraryNotifications::openAITools} << 0 << false;
        QTest::newRow("settings") << true << "settingsRow" << library
                                  << QStringList{LibraryNotifications::openSettings} << 0 << false;
        QTest::newRow("quit") << true << "quitButton" << QStringList() << QStringList() << 1 << true;
        QTest::newRow("sign in") << false << "signInButton" << QStringList{"open:onboarding", "activate"}
                                 << QStringList() << 0 << true;
        QTest::newRow("quit signed out") << false << "signedOutQuitButton" << QStringList() << QStringList() << 1
                                         << true;
    }

    void trayPopoverControlsOpenTheirWindows()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, control);
        QFETCH(QStringList, windows);
        QFETCH(QStringList, pages);
        QFETCH(int, quits);
        QFETCH(bool, staysOpen);
        AppFixture f(signedIn);
        QVERIFY(f.enterPhase(signedIn ? Phase::ready : Phase::signedOut));
        QStringList posted;
        QObject context;
        for (const QString &page : {LibraryNotifications::openDiscover, LibraryNotifications::openAITools,
                                    LibraryNotifications::openSettings})
            NotificationCenter::defaultCenter()->observe(page, &context,
                                                         [&posted, page](const QVariant &) { posted.append(page); });
        QmlTestHelper::tolerate(QStringLiteral("This plugin does not support raise()")); // offscreen
        QmlTestHelper qml;
        MenuBarExtra tray(f.app.get(), &qml.engine());
        tray.togglePopover();
        QQuickWindow *popover = tray.popover();
        QVERIFY2(popover, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(popover));
        const QList<QQuickItem *> found = visibleItemsNamed(popover->contentItem(), control);
        QCOMPARE(found.size(), 1);
        f.windows.takeRequests();

        const QPointF centre = found.constFirst()->mapToScene(found.constFirst()->boundingRect().center());
        QTest::mouseClick(popover, Qt::LeftButton, {}, centre.toPoint());
        QCOMPARE(f.windows.requests(), windows);
        QCOMPARE(f.quitRequests, quits);
        QCOMPARE(popover->isVisible(), staysOpen);
        f.account.clock.advance(250);
        ManualClock::flush();
        QTRY_COMPARE(posted, pages);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    void libraryWindowSaysWhileTheAccountSettles()
    {
        AppFixture f(true);
        QVERIFY(f.enterPhase(Phase::bootstrapping));
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadModuleType("Vorla.App", "LibraryWindow", f.app->libraryWindowProperties()));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QStringList texts;
        for (const QQuickItem *item : window->findChildren<QQuickItem *>())
            texts.append(item->property("text").toString());
        QVERIFY(window->property("settling").toBool());
        QVERIFY(texts.contains("Signing you in…"));
        QVERIFY(!window->findChild<LibraryViewModel *>());
        QCOMPARE(window->title(), "Vorla");
    }

    // Signed in, the window shows its view with the window's own state; a reopened window
    // starts afresh on the place the user left.
    void signedInLibraryWindowShowsItsView()
    {
        AppFixture f(true);
        QVERIFY(f.enterPhase(Phase::ready));
        QmlTestHelper qml;
        QmlWindowRouter windows(&qml.engine());
        windows.registerWindow("library", "LibraryWindow", [&f] { return f.app->libraryWindowProperties(); });
        windows.openWindow("library");
        QQuickWindow *window = windows.window("library");
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QPointer<LibraryViewModel> model = window->findChild<LibraryViewModel *>();
        QVERIFY(model && model->hasAppeared());
        QCOMPARE(window->title(), "My Vorla");
        QCOMPARE(f.app->firstSessionJourney()->userID(), QUuid(f.app->authManager()->userId()));
        model->select(SidebarItem::discover);
        QCOMPARE(window->title(), "Discover");

        windows.dismissWindow("library");
        QTRY_VERIFY(!model);
        windows.openWindow("library");
        model = windows.window("library")->findChild<LibraryViewModel *>();
        QVERIFY(model);
        QCOMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::discover));
        QVERIFY(!model->history()->canGoBack());
        // The upload page is never the place kept; the place is the account's.
        model->select(SidebarItem::upload);
        QCoreApplication::processEvents(); // the window keeps its place once the change settled
        QCOMPARE(f.app->libraryPlace()->load(QUuid(f.app->authManager()->userId())).value_or(Place()).item,
                 std::optional(SidebarItem(SidebarItem::discover)));
        QVERIFY(!f.app->libraryPlace()->load(QUuid::createUuid()));
        QVERIFY2(qml.warnings().filter("Vorla.App").isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // The onboarding window runs the flow on the application's account and hands the end of a
    // live run to the application; the end of a preview closes the window instead.
    void onboardingWindowRunsTheFlow()
    {
        AppFixture f;
        QVERIFY(f.enterPhase(Phase::signedOut));
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(
            qml.loadModuleType("Vorla.App", "OnboardingWindow", f.app->onboardingWindowProperties()));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QCOMPARE(f.app->onboardingServices()->phase(), Phase::signedOut);
        QCOMPARE(f.eventNames().count("onboarding_step_viewed"), 1);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QSignalSpy finished(window, SIGNAL(finished(bool)));

        OnboardingController *controller = f.app->onboarding();
        controller->finishRun(true);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.constFirst().constFirst().toBool(), true);

        controller->setMode(OnboardingController::Mode::preview);
        controller->restart();
        controller->finishRun(true);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!window->isVisible());
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // The app ends with the capture panel open on the main window's upload page: the window
    // goes before the objects it shows, so none of its bindings reads the capture manager once
    // it is gone.
    void appEndsWithTheCapturePanelOpen()
    {
        QmlTestHelper qml;
        QmlWindowRouter windows(&qml.engine());
        auto f = std::make_unique<AppFixture>(true, &windows);
        QVERIFY(f->enterPhase(Phase::ready));
        windows.registerWindow("library", "LibraryWindow", [&f] { return f->app->libraryWindowProperties(); });
        windows.openWindow("library");
        const QPointer<QQuickWindow> window = windows.window("library");
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        window->findChild<LibraryViewModel *>()->select(SidebarItem::upload);
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        f->app->captureManager()->setState(CaptureManager::CaptureState::choosing, picture);
        QTRY_VERIFY(window->findChild<QQuickItem *>("captureFlowView"));

        f.reset();
        // No QML warning ("file.qml:61: TypeError: …"); the platform's own may come.
        QVERIFY2(qml.warnings().filter(".qml:").isEmpty(), qPrintable(qml.warnings().join('\n')));
        QVERIFY(!window);
    }

    void routerOpensRaisesAndDismissesByIdentifier()
    {
        AppFixture f;
        QmlTestHelper qml;
        QmlWindowRouter windows(&qml.engine());
        windows.registerWindow("library", "LibraryWindow", [&f] { return f.app->libraryWindowProperties(); });
        QSignalSpy appeared(&windows, &WindowRouter::windowAppeared);
        QSignalSpy disappeared(&windows, &WindowRouter::windowDisappeared);

        windows.openWindow("library");
        QQuickWindow *window = windows.window("library");
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(window->isVisible());
        QVERIFY(windows.isWindowOpen("library"));
        QVERIFY(windows.hasVisibleWindows());
        windows.openWindow("library"); // already open: raised, not built again
        QCOMPARE(windows.window("library"), window);
        QCOMPARE(appeared.size(), 1);

        windows.dismissWindow("library");
        QCOMPARE(disappeared.size(), 1);
        QVERIFY(!windows.isWindowOpen("library"));
        windows.dismissWindow("library"); // nothing open: nothing happens
        QCOMPARE(disappeared.size(), 1);

        windows.openWindow("library");
        QCOMPARE(appeared.size(), 2);
        windows.window("library")->close(); // the user closes it
        QCOMPARE(disappeared.size(), 2);
        QVERIFY(!windows.hasVisibleWindows());

        windows.openWindow("unknown");
        QCOMPARE(appeared.size(), 2);
        QVERIFY2(qml.warnings().filter("Vorla.App").isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // At launch the window compiles before the application object exists, at once or on the
    // loader thread while the launch does other work; either way an open right after builds
    // the window there and then, and each open builds a new window with the properties of
    // that moment.
    void windowCompiledAheadOpensWithLaterProperties_data()
    {
        QTest::addColumn<bool>("inBackground");
        QTest::newRow("compiled at once") << false;
        QTest::newRow("compiling in the background") << true;
    }

    void windowCompiledAheadOpensWithLaterProperties()
    {
        QFETCH(bool, inBackground);
        QmlTestHelper qml;
        QmlWindowRouter windows(&qml.engine());
        for (const char *type : {"OnboardingWindow", "NoSuchWindow"}) {
            if (inBackground)
                windows.startPreparingWindow(type);
            else
                windows.prepareWindow(type);
        }
        QString problem = "first problem";
        windows.registerWindow("onboarding", "OnboardingWindow", [&problem] {
            return QVariantMap{{"serviceProblem", problem}};
        });
        windows.registerWindow("broken", "NoSuchWindow", {});

        windows.openWindow("onboarding");
        QQuickWindow *first = windows.window("onboarding");
        QVERIFY2(first, qPrintable(qml.warnings().join('\n')));
        QCOMPARE(first->property("serviceProblem").toString(), "first problem");
        first->close();
        problem = "second problem";
        windows.openWindow("onboarding");
        QVERIFY(windows.window("onboarding"));
        QCOMPARE(windows.window("onboarding")->property("serviceProblem").toString(), "second problem");

        windows.openWindow("broken");
        QVERIFY(!windows.window("broken"));
        QVERIFY2(!qml.warnings().filter("The window \"broken\" could not be built").isEmpty(),
                 qPrintable(qml.warnings().join('\n')));
    }

    // At launch the window compiles on the loader thread while this thread prepares text and
    // returns to its event loop only afterwards. The compile must not wait for it on the way:
    // the first import of one of Qt's modules in an engine sets the module up on this thread.
    void windowCompilesInTheBackgroundWhileThisThreadIsBusy()
    {
        QmlTestHelper qml;
        // The last file of the window's tree, reached after every module it imports.
        FileRequestWatch watch(QUrl("qrc:/qt/qml/Vorla/UiKit/ShellWindowDrag.qml"));
        qml.engine().addUrlInterceptor(&watch);
        QmlWindowRouter windows(&qml.engine());
        windows.startPreparingWindow("OnboardingWindow");
        const bool compiled = watch.waitForRequest(30000); // without running the event loop
        qml.engine().removeUrlInterceptor(&watch);
        QVERIFY2(compiled, "The loader thread never asked for the window's last file: it stopped on the way (or the "
                           "window no longer uses that file).");
        windows.prepareWindow("OnboardingWindow");
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // At launch the onboarding window shows before the application exists. Registering the
    // application's provider hands that same window its objects: its first step then takes
    // input and its flow follows the session.
    void windowShownFirstReceivesTheApplicationsObjects()
    {
        AppFixture f;
        QVERIFY(f.enterPhase(Phase::signedOut));
        QmlTestHelper qml;
        QmlWindowRouter windows(&qml.engine());
        int created = 0;
        connect(&windows, &QmlWindowRouter::windowCreated, this, [&created] { ++created; });
        windows.registerWindow("onboarding", "OnboardingWindow", {});
        windows.openWindow("onboarding");
        QPointer<QQuickWindow> window = windows.window("onboarding");
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *view = window->findChild<QQuickItem *>("onboardingView");
        QVERIFY(view);
        QVERIFY(!view->isEnabled());
        auto *flow = view->property("flow").value<QQuickItem *>();
        QVERIFY(flow);
        auto *model = flow->property("model").value<OnboardingFlowModel *>();
        QVERIFY(model);
        QCOMPARE(model->step(), OnboardingStep::Step::welcome);
        QVERIFY(model->showsStepContent());

        QVariantMap properties = f.app->onboardingWindowProperties();
        properties.insert("serviceProblem", "the service's problem");
        windows.registerWindow("onboarding", "OnboardingWindow", [properties] { return properties; });
        QCOMPARE(windows.window("onboarding"), window.data());
        QCOMPARE(created, 1);
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            QVERIFY2(window->property(qPrintable(it.key())) == it.value(), qPrintable(it.key()));
        QVERIFY(view->isEnabled());
        QCOMPARE(model->services(), f.app->onboardingServices());
        QCOMPARE(model->step(), OnboardingStep::Step::welcome);
        QVERIFY(model->showsStepContent());
        QVERIFY2(qml.warnings().filter("qrc:").isEmpty(), qPrintable(qml.warnings().join('\n')));
        window->close();
    }
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
