// The application object's window routes: launch, onboarding completion, the main window's
// first display, a saved sample, reopening and the upload page.

#include "VorlaApp.h"

#include "Analytics.h"
#include "AppDelegate.h"
#include "AuthManager.h"
#include "CaptureManager.h"
#include "Clock.h"
#include "CloudSyncService.h"
#include "FirstSessionJourney.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"
#include "WindowRouter.h"

#include <QUuid>

namespace {

const QString libraryWindow = QLatin1String(WindowRouter::libraryWindow);
const QString onboardingWindow = QLatin1String(WindowRouter::onboardingWindow);

constexpr std::chrono::milliseconds reopenPhasePoll{50};
// The tray popover's page notifications follow the main window's opening by this much.
constexpr std::chrono::milliseconds popoverNotificationDelay{250};

} // namespace

void VorlaApp::routeLaunch()
{
    const bool completedOnboarding = m_env.defaults->boolValue(QLatin1String(hasCompletedOnboardingKey), false);
    const bool openLibraryOnLaunch = m_env.defaults->boolValue(QLatin1String(openLibraryOnLaunchKey), true);
    const AuthManager::AuthPhase phase = authManager()->phase();
    if (phase == AuthManager::AuthPhase::awaitingInitialSession || phase == AuthManager::AuthPhase::bootstrapping) {
        m_pendingLaunchRoute = true;
        return;
    }
    if (!m_windows)
        return;
    // A sign-in or sign-up inside a running onboarding is part of its flow: the main window
    // opens when the flow completes (completeOnboarding), and the onboarding window closes then.
    if (phase == AuthManager::AuthPhase::ready && m_windows->isWindowOpen(onboardingWindow))
        return;
    if (phase == AuthManager::AuthPhase::ready && completedOnboarding) {
        if (openLibraryOnLaunch)
            m_windows->openWindow(libraryWindow);
        return;
    }
    m_windows->dismissWindow(libraryWindow);
    m_windows->openWindow(onboardingWindow);
}

void VorlaApp::handleCommandLine(const QStringList &arguments)
{
    QStringList links = arguments;
    const bool capture = links.removeAll(QLatin1String(captureArgument)) > 0;
    if (!links.isEmpty())
        authManager()->handleLaunchArguments(links);
    if (capture)
        startCommandLineCapture();
}

void VorlaApp::startCommandLineCapture()
{
    const auto known = [](AuthManager::AuthPhase phase) {
        return phase != AuthManager::AuthPhase::awaitingInitialSession
               && phase != AuthManager::AuthPhase::bootstrapping;
    };
    if (!known(authManager()->phase())) {
        // The stored session is still being read: the capture waits for it, once.
        auto waiting = std::make_shared<QMetaObject::Connection>();
        *waiting = connect(authManager(), &AuthManager::phaseChanged, this, [this, waiting, known] {
            if (!known(authManager()->phase()))
                return;
            disconnect(*waiting);
            startCommandLineCapture();
        });
        return;
    }
    captureManager()->startCapture(QStringLiteral("hotkey"));
}

void VorlaApp::runPendingLaunchRoute()
{
    if (!m_pendingLaunchRoute)
        return;
    m_pendingLaunchRoute = false;
    routeLaunch();
}

void VorlaApp::completeOnboarding(bool startFirstSession)
{
    if (!isSignedIn())
        return;
    if (startFirstSession && m_authManager->currentUser()) {
        FirstSessionJourney *journey = firstSessionJourney();
        journey->setUser(QUuid::fromString(m_authManager->currentUser()->id));
        if (!journey->progress()) {
            journey->setProgress(FirstSessionProgress{FirstSessionProgress::Stage::swiping, 0});
            journey->save();
        }
    }
    m_env.defaults->setBool(QLatin1String(hasCompletedOnboardingKey), true);
    m_env.defaults->remove(QLatin1String(onboardingCurrentPageKey));
    if (m_windows) {
        m_windows->openWindow(libraryWindow);
        m_windows->dismissWindow(onboardingWindow);
    }
}

void VorlaApp::libraryWindowAppeared()
{
    performSetupIfNeeded();
    Analytics::track(AnalyticsEvent::libraryOpened);
    if (isSignedIn())
        Analytics::trackActiveUsage(QStringLiteral("library_opened"));
    applyDarkAppearance();
}

void VorlaApp::refreshSessionAndRoute()
{
    refreshSessionAndRouteTask();
}

QCoro::Task<> VorlaApp::refreshSessionAndRouteTask()
{
    const QPointer<VorlaApp> self(this);
    co_await authManager()->refreshSession();
    if (self)
        routeBySignIn();
}

void VorlaApp::routeBySignIn()
{
    if (!m_windows)
        return;
    if (isSignedIn()) {
        m_windows->openWindow(libraryWindow);
        return;
    }
    m_windows->dismissWindow(libraryWindow);
    m_windows->openWindow(onboardingWindow);
}

void VorlaApp::reopenLibrary()
{
    reopenLibraryTask();
}

QCoro::Task<> VorlaApp::reopenLibraryTask()
{
    const QPointer<VorlaApp> self(this);
    Clock *clock = m_env.clock;
    while (self && authManager()->phase() == AuthManager::AuthPhase::awaitingInitialSession) {
        const bool slept = co_await clock->sleep(reopenPhasePoll, {}, ClockKind::Monotonic);
        Q_UNUSED(slept) // a failed sleep does not end the wait; only the phase does
    }
    if (!self)
        co_return;
    co_await authManager()->refreshSession();
    if (self)
        routeOnReopen();
}

void VorlaApp::routeOnReopen()
{
    if (!isSignedIn() || !m_env.defaults->boolValue(QLatin1String(hasCompletedOnboardingKey), false))
        return;
    if (m_windows) {
        m_windows->openWindow(libraryWindow);
        m_windows->activateApplication();
    }
    cloudSync()->refresh(false);
}

void VorlaApp::showOnboardingWindow()
{
    if (!m_windows)
        return;
    m_windows->dismissWindow(libraryWindow);
    m_windows->openWindow(onboardingWindow);
}

void VorlaApp::considerProfileRegeneration()
{
    CaptureManager *capture = captureManager();
    capture->scheduleProfileRegeneration(capture->cloudSyncService());
}

void VorlaApp::presentLibraryForUpload()
{
    if (m_appDelegate && m_appDelegate->windowOpener)
        m_appDelegate->windowOpener(libraryWindow);
    if (m_windows)
        m_windows->activateApplication();
    m_env.notifications->post(LibraryNotifications::openLibraryUpload);
}

void VorlaApp::openLibraryFromPopover(const QString &notification)
{
    if (m_windows) {
        m_windows->openWindow(libraryWindow);
        m_windows->activateApplication();
    }
    if (!notification.isEmpty())
        postAfterPopoverDelay(notification);
}

QCoro::Task<> VorlaApp::postAfterPopoverDelay(QString notification)
{
    const QPointer<VorlaApp> self(this);
    const bool slept = co_await m_env.clock->sleep(popoverNotificationDelay, {}, ClockKind::Monotonic);
    if (slept && self)
        m_env.notifications->post(notification);
}

void VorlaApp::openSignInFromPopover()
{
    if (!m_windows)
        return;
    m_windows->openWindow(onboardingWindow);
    m_windows->activateApplication();
}
