#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>

class Clock;
class MacPushService;
class NotificationCenter;
class WindowRouter;

// Receives the application's launch, push-registration and reopen events and turns them into
// calls of the routers and the push service that the application object hands it. It holds no
// routing of its own.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds launchRoutingDelay{150};
    static constexpr auto registrationFailureMessage =
        "This copy of Vorla could not register for notifications. Please check for an app update.";

    AppDelegate(NotificationCenter *notifications, Clock *clock, WindowRouter *windows,
                QObject *parent = nullptr);
    ~AppDelegate() override;

    MacPushService *pushService() const;
    void setPushService(MacPushService *service);
    bool shouldDeferLaunchRouting() const { return m_shouldDeferLaunchRouting; }
    void setShouldDeferLaunchRouting(bool defer) { m_shouldDeferLaunchRouting = defer; }
    bool hasFinishedLaunching() const { return m_hasFinishedLaunching; }

    std::function<void(const QString &)> windowOpener;
    std::function<void()> reopenRouter;
    bool hasLaunchRouter() const { return bool(m_launchRouter); }

    // The event loop runs: launching has finished.
    void applicationDidFinishLaunching();
    void didRegisterForRemoteNotifications(const QByteArray &deviceToken);
    void didFailToRegisterForRemoteNotifications();
    // The user started the app again while it runs. Always answers true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    void installLaunchRouter(std::function<void()> router);
    void runLaunchRouter();

private:
    QPointer<NotificationCenter> m_notifications;
    Clock *m_clock;
    QPointer<WindowRouter> m_windows;
    QPointer<MacPushService> m_pushService;
    bool m_shouldDeferLaunchRouting = false;
    bool m_hasFinishedLaunching = false;
    QMetaObject::Connection m_authPhaseObserver;
    std::function<void()> m_launchRouter;
};
