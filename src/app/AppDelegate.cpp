#include "AppDelegate.h"

#include "Analytics.h"
#include "AuthManager.h"
#include "Clock.h"
#include "LibraryNotifications.h"
#include "MacPushService.h"
#include "NotificationCenter.h"
#include "PushTokenProvider.h"
#include "WindowRouter.h"

#include <QTimer>

namespace {

QCoro::Task<> runAfter(Clock *clock, std::chrono::milliseconds delay, QPointer<AppDelegate> delegate)
{
    co_await clock->sleep(delay, {}, ClockKind::Monotonic);
    if (delegate)
        delegate->runLaunchRouter();
}

} // namespace

AppDelegate::AppDelegate(NotificationCenter *notifications, Clock *clock, WindowRouter *windows, QObject *parent)
    : QObject(parent)
    , m_notifications(notifications)
    , m_clock(clock)
    , m_windows(windows)
{
}

AppDelegate::~AppDelegate()
{
    disconnect(m_authPhaseObserver);
}

MacPushService *AppDelegate::pushService() const
{
    return m_pushService;
}

void AppDelegate::setPushService(MacPushService *service)
{
    if (m_pushService == service)
        return;
    if (m_pushService && m_pushService->tokenProvider())
        m_pushService->tokenProvider()->disconnect(this);
    m_pushService = service;
    if (!service)
        return;
    // The provider answers a request to register through the delegate, as the desktop would.
    PushTokenProvider *provider = service->tokenProvider();
    connect(provider, &PushTokenProvider::tokenReceived, this, &AppDelegate::didRegisterForRemoteNotifications);
    connect(provider, &PushTokenProvider::registrationFailed, this,
            &AppDelegate::didFailToRegisterForRemoteNotifications);
}

void AppDelegate::applicationDidFinishLaunching()
{
    m_shouldDeferLaunchRouting = true;
    m_hasFinishedLaunching = true;
    if (m_notifications && !m_authPhaseObserver) {
        m_authPhaseObserver = m_notifications->observe(
            LibraryNotifications::authPhaseChanged, this, [this](const QVariant &) {
                QTimer::singleShot(0, this, &AppDelegate::runLaunchRouter);
            });
    }
    Analytics::track(AnalyticsEvent::appOpened);
    runAfter(m_clock, launchRoutingDelay, this);
    if (m_windows)
        m_windows->activateApplication();
}

void AppDelegate::didRegisterForRemoteNotifications(const QByteArray &deviceToken)
{
    if (m_pushService)
        m_pushService->receiveDeviceToken(deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotifications()
{
    if (!m_pushService)
        return;
    m_pushService->setBusy(false);
    m_pushService->setError(QLatin1String(registrationFailureMessage));
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    if (!hasVisibleWindows && reopenRouter)
        reopenRouter();
    return true;
}

void AppDelegate::installLaunchRouter(std::function<void()> router)
{
    m_launchRouter = std::move(router);
    if (m_hasFinishedLaunching)
        QTimer::singleShot(0, this, &AppDelegate::runLaunchRouter);
}

void AppDelegate::runLaunchRouter()
{
    if (m_launchRouter)
        m_launchRouter();
}
