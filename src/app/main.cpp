#include "AppDelegate.h"
#include "AppInfo.h"
#include "ApplicationFont.h"
#include "AuthManager.h"
#include "DarkAppearance.h"
#include "DesktopSettings.h"
#include "MenuBarExtra.h"
#include "MotionPreference.h"
#include "QmlEngineSetup.h"
#include "QmlWindowRouter.h"
#include "SingleInstance.h"
#include "VorlaApp.h"
#include "WindowButtonLayout.h"

#include <QApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

namespace {

void registerWindows(QmlWindowRouter &windows, VorlaApp &vorla)
{
    windows.registerWindow(QLatin1String(WindowRouter::onboardingWindow), QStringLiteral("OnboardingWindow"),
                           [&vorla] { return vorla.onboardingWindowProperties(); });
    windows.registerWindow(QLatin1String(WindowRouter::libraryWindow), QStringLiteral("LibraryWindow"),
                           [&vorla] { return vorla.libraryWindowProperties(); });
    QObject::connect(&windows, &QmlWindowRouter::windowCreated, &vorla,
                     [&vorla](const QString &identifier, QQuickWindow *window) {
                         if (identifier != QLatin1String(WindowRouter::onboardingWindow))
                             return;
                         // OnboardingWindow.finished(bool startFirstSession)
                         QObject::connect(window, SIGNAL(finished(bool)), &vorla, SLOT(completeOnboarding(bool)));
                     });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(AppInfo::applicationName));
    QApplication::setOrganizationName(QLatin1String(AppInfo::organizationName));
    QApplication::setOrganizationDomain(QLatin1String(AppInfo::organizationDomain));
    QApplication::setApplicationVersion(AppInfo::version());
    QApplication::setDesktopFileName(QLatin1String(AppInfo::bundleIdentifier));

    // A second launch (the browser opening a "vorla://" link, or the user starting the app
    // again) hands its arguments to the running instance and ends here.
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

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QmlWindowRouter windows(&engine);
    VorlaApp vorla(&windows);
    registerWindows(windows, vorla);
    MenuBarExtra menuBarExtra(&vorla, &engine);
    vorla.evaluateBody();

    // Without a tray icon nothing would be left to bring the app back: the user closing the
    // last window ends it. (The routes replace windows within one call, so they never count.)
    QObject::connect(&windows, &WindowRouter::windowDisappeared, &app, [&windows, &menuBarExtra] {
        QTimer::singleShot(0, &windows, [&windows, &menuBarExtra] {
            if (!menuBarExtra.isInserted() && !windows.hasVisibleWindows())
                QCoreApplication::quit();
        });
    });

    QObject::connect(&instance, &SingleInstance::messageReceived, &vorla,
                     [&vorla, &windows](const QStringList &arguments) {
                         if (!arguments.isEmpty()) {
                             vorla.authManager()->handleLaunchArguments(arguments);
                             return;
                         }
                         const bool hasVisibleWindows = windows.hasVisibleWindows();
                         windows.activateApplication();
                         vorla.appDelegate()->applicationShouldHandleReopen(hasVisibleWindows);
                     });

    // Launching has finished once the event loop runs; the first window follows from routing.
    QTimer::singleShot(0, vorla.appDelegate(), &AppDelegate::applicationDidFinishLaunching);
    return QApplication::exec();
}
