#include "Analytics.h"
#include "AppDelegate.h"
#include "AppLaunch.h"
#include "AppInfo.h"
#include "ApplicationFont.h"
#include "AuthManager.h"
#include "DarkAppearance.h"
#include "DesktopSettings.h"
#include "FrameIncubationController.h"
#include "FramePacer.h"
#include "LocalServiceLauncher.h"
#include "MenuBarExtra.h"
#include "MotionPreference.h"
#include "QmlEngineSetup.h"
#include "QmlWindowRouter.h"
#include "SingleInstance.h"
#include "UserDefaults.h"
#include "VorlaApp.h"
#include "WindowButtonLayout.h"

#include <QApplication>
#include <QIcon>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

namespace {

// `service` (none with a configured backend) tells the windows what went wrong with it.
void registerWindows(QmlWindowRouter &windows, VorlaApp &vorla, LocalServiceLauncher *service)
{
    windows.registerWindow(QLatin1String(WindowRouter::onboardingWindow), QStringLiteral("OnboardingWindow"),
                           [&vorla, service] {
                               QVariantMap properties = vorla.onboardingWindowProperties();
                               properties.insert(QStringLiteral("localService"), QVariant::fromValue(service));
                               return properties;
                           });
    windows.registerWindow(QLatin1String(WindowRouter::libraryWindow), QStringLiteral("LibraryWindow"),
                           [&vorla, service] {
                               QVariantMap properties = vorla.libraryWindowProperties();
                               properties.insert(QStringLiteral("localService"), QVariant::fromValue(service));
                               return properties;
                           });
    // OnboardingWindow.finished(bool startFirstSession), of the window shown at launch and of later ones.
    const auto finishOnboarding = [&vorla](QQuickWindow *window) {
        QObject::connect(window, SIGNAL(finished(bool)), &vorla, SLOT(completeOnboarding(bool)));
    };
    if (QQuickWindow *shown = windows.window(QLatin1String(WindowRouter::onboardingWindow)))
        finishOnboarding(shown);
    QObject::connect(&windows, &QmlWindowRouter::windowCreated, &vorla,
                     [finishOnboarding](const QString &identifier, QQuickWindow *window) {
                         if (identifier == QLatin1String(WindowRouter::onboardingWindow))
                             finishOnboarding(window);
                     });
}

// The QML engine and the window router, made before the backend is known so that the first
// window shows while the local service starts.
struct Interface
{
    QQmlEngine engine;
    bool engineReady = (QmlEngineSetup::configure(engine), true);
    QmlWindowRouter windows{&engine};
    // What QML makes asynchronously (Loaders, the views' buffered delegates) is made between
    // the frames of every window the router makes; without a controller it is made at once.
    // Each window is paced after the controller watches it, so that the controller sees only the
    // update requests that draw.
    FrameIncubationController incubation;

    Interface()
    {
        engine.setIncubationController(&incubation);
        QObject::connect(&windows, &QmlWindowRouter::windowCreated, &incubation,
                         [this](const QString &, QQuickWindow *window) {
                             incubation.watch(window);
                             FramePacer::attach(window);
                         });
    }
};

// The application object and its windows, made once the backend is known.
struct RunningApp
{
    QQmlEngine &engine;
    QmlWindowRouter &windows;
    // Analytics was set up before the first window, which records its first step being seen.
    VorlaApp vorla{&windows, VorlaAppEnvironment{.configureAnalytics = [] {}}};
    MenuBarExtra menuBarExtra{&vorla, &engine};

    RunningApp(Interface &ui, SingleInstance &instance, LocalServiceLauncher *service)
        : engine(ui.engine)
        , windows(ui.windows)
    {
        registerWindows(windows, vorla, service);
        vorla.evaluateBody();

        // Without a tray icon nothing would be left to bring the app back: the user closing the
        // last window ends it. (The routes replace windows within one call, so they never count.)
        QObject::connect(&windows, &WindowRouter::windowDisappeared, &vorla, [this] {
            QTimer::singleShot(0, &windows, [this] {
                if (!menuBarExtra.isInserted() && !windows.hasVisibleWindows())
                    QCoreApplication::quit();
            });
        });

        QObject::connect(&instance, &SingleInstance::messageReceived, &vorla, [this](const QStringList &arguments) {
            if (!arguments.isEmpty()) {
                vorla.handleCommandLine(arguments);
                return;
            }
            const bool hasVisibleWindows = windows.hasVisibleWindows();
            windows.activateApplication();
            vorla.appDelegate()->applicationShouldHandleReopen(hasVisibleWindows);
        });

        // Launching has finished once the event loop runs; the first window follows from routing.
        QTimer::singleShot(0, vorla.appDelegate(), &AppDelegate::applicationDidFinishLaunching);
        // A first launch as "vorla --capture" captures as well.
        if (QCoreApplication::arguments().contains(QLatin1String(VorlaApp::captureArgument))) {
            QTimer::singleShot(0, &vorla, [this] {
                vorla.handleCommandLine({QLatin1String(VorlaApp::captureArgument)});
            });
        }
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(AppInfo::applicationName));
    QApplication::setOrganizationName(QLatin1String(AppInfo::organizationName));
    QApplication::setOrganizationDomain(QLatin1String(AppInfo::organizationDomain));
    QApplication::setApplicationVersion(AppInfo::version());
    QApplication::setDesktopFileName(QLatin1String(AppInfo::applicationId));
    // The installed theme icon when there is one, else the copy built into the program.
    QApplication::setWindowIcon(QIcon::fromTheme(QLatin1String(AppInfo::applicationId),
                                                 QIcon(QStringLiteral(":/vorla/icons/app.vorla.Vorla.svg"))));

    // A second launch (the browser opening a "vorla://" link, a desktop shortcut running
    // "vorla --capture", or the user starting the app again) hands its arguments to the
    // running instance and ends here.
    SingleInstance instance;
    if (!instance.claim(QApplication::arguments().mid(1)))
        return 0;

    // The tray keeps the app running without windows; the routes open and close them.
    QApplication::setQuitOnLastWindowClosed(false);
    DarkAppearance::apply();
    ApplicationFont::apply();
    // The interface follows the desktop's reduce-motion setting and window-button layout.
    MotionPreference::shared()->followDesktop(DesktopSettings::shared());
    WindowButtonLayout::shared()->followDesktop(DesktopSettings::shared());

    // Analytics reads only its own settings, never the backend's address.
    Analytics::configure();

    // Without a configured backend the app runs its own: the local service. The first window
    // shows while it starts; the application and its stores are built once every endpoint
    // points at the service.
    UserDefaults *defaults = UserDefaults::standard();
    LocalServiceLauncher::pointEndpointsAtHostedProject(*defaults);
    Interface ui;
    AppLaunch launch(&ui.windows, defaults);
    std::unique_ptr<RunningApp> running;
    QObject::connect(&launch, &AppLaunch::backendReady, &launch, [&ui, &instance, &running, &launch] {
        running = std::make_unique<RunningApp>(ui, instance, launch.service());
    });
    // Closing the window shown at launch before the application is there ends the app.
    QObject::connect(&ui.windows, &WindowRouter::windowDisappeared, &launch, [&ui, &running] {
        if (!running && !ui.windows.hasVisibleWindows())
            QCoreApplication::quit();
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &launch, &AppLaunch::stop);
    launch.start(LocalServiceLauncher::isNeeded(*defaults)
                     ? std::optional(LocalServiceLauncher::defaultOptions())
                     : std::nullopt);
    const int code = QApplication::exec();
    running.reset();
    return code;
}
