#pragma once

#include "NotificationBus.h"
#include "PushEndpoint.h"
#include "TaskHandle.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>
#include <qqmlintegration.h>

#include <chrono>
#include <functional>
#include <optional>

class BackendClient;
class Clock;
class PushTokenProvider;
class QNetworkAccessManager;
class UserDefaults;

// Push reminders: keeps this device registered with the service's push API (PushEndpoint) while
// a user is signed in and has opted in here, re-registers every 300 s while the app is in use,
// and turns a tapped reminder into the page it names.
//
// The device's push identity (an id and a secret) lives in the user defaults; the secret never
// leaves this object except in a request body. The token comes from a PushTokenProvider through
// the application delegate; notifications are shown and tapped through a NotificationBus.
// Everything runs on the GUI thread.
class MacPushService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the push service")
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(NotificationBus::Authorization permission READ permission NOTIFY permissionChanged)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(bool pendingUpload READ pendingUpload WRITE setPendingUpload NOTIFY pendingUploadChanged)
    Q_PROPERTY(bool hasOptedIn READ hasOptedIn NOTIFY hasOptedInChanged)
    // What the settings say under the reminders: the last error, else that the desktop runs no
    // notification service; empty when all is well.
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)

public:
    using Registration = PushEndpoint::Registration;
    using Removal = PushEndpoint::Removal;
    using Settings = PushEndpoint::Settings;

    static constexpr std::chrono::seconds heartbeatInterval{300};
    static constexpr auto deviceIDKey = "vorla.push.deviceID";
    static constexpr auto deviceSecretKey = "vorla.push.deviceSecret";
    static constexpr auto optedInKeyPrefix = "vorla.push.optedIn.";
    // The user answered the onboarding's reminders step on this computer.
    static constexpr auto stepAnsweredKeyPrefix = "vorla.push.stepAnswered.";

    static constexpr auto signInMessage = "Sign in to enable reminders.";
    // The notification service did not answer the request (none runs, or no session bus).
    static constexpr auto authorizationFailedMessage =
        "Reminders need the desktop’s notification service, and none is running. Start your desktop’s "
        "notification service, or install one such as dunst or mako, then try again.";
    static constexpr auto notificationsOffMessage = "Notifications are off in system settings.";
    static constexpr auto saveRejectedMessage = "Could not save reminder settings. Try again.";
    static constexpr auto saveOfflineMessage = "Could not save reminder settings. Try again when you’re online.";
    static constexpr auto removalFailedMessage =
        "Notifications stopped on this computer. Account cleanup will retry when you reconnect.";

    // What the service works with. Empty entries take the process-wide ones: the standard
    // defaults, the system clock, the shared backend client, the web host of
    // ServiceEndpoints::current(), the desktop's provider (none on Linux) and notification bus,
    // the application's state and the system time zone.
    struct Environment
    {
        UserDefaults *defaults = nullptr;
        Clock *clock = nullptr;
        BackendClient *client = nullptr;
        QUrl webHost;
        PushTokenProvider *provider = nullptr;
        NotificationBus *notifications = nullptr;
        std::function<bool()> isApplicationActive;
        std::function<QTimeZone()> timeZone;
    };

    // What a tapped notification opens.
    enum class TapRoute { upload, browser, library };

    explicit MacPushService(QObject *parent = nullptr);
    explicit MacPushService(Environment environment, QObject *parent = nullptr);
    ~MacPushService() override;

    bool enabled() const { return m_enabled; }
    NotificationBus::Authorization permission() const { return m_permission; }
    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    QString error() const { return m_error; }
    void setError(const QString &error);
    bool pendingUpload() const { return m_pendingUpload; }
    void setPendingUpload(bool pending);
    bool pendingEnable() const { return m_pendingEnable; }
    bool suspended() const { return m_suspended; }
    std::optional<QString> token() const { return m_token; }
    TaskHandle heartbeatTask() const { return m_heartbeatTask; }
    QString deviceID() const { return m_deviceID; }
    QUrl endpoint() const { return m_endpoint.url(); }
    PushTokenProvider *tokenProvider() const { return m_provider; }
    NotificationBus *notificationBus() const { return m_notifications; }

    // The current user's opt-in flag; false without a current user.
    bool hasOptedIn() const;
    // Whether the current user answered the onboarding's reminders step on this computer, and
    // noting that they did.
    bool hasAnsweredStep() const;
    void noteStepAnswered();
    QString statusMessage() const;

    // Shows the main window's upload page (a reminder's "upload" action).
    std::function<void()> openUpload;
    // Brings the main window forward (a tap on anything that opens no page of its own).
    std::function<void()> openLibrary;

    // Follows the account: registers the device when signed in and opted in.
    QCoro::Task<> setSignedIn(bool signedIn);
    // Re-reads the notification permission and, when opted in, registers again.
    QCoro::Task<> refresh();
    // Turns reminders on for the signed-in user.
    QCoro::Task<> enable();
    // Turns reminders off and removes the registration.
    QCoro::Task<> disable();
    // Stops everything and removes this device's registration (before and after sign-out).
    QCoro::Task<> unregisterDevice();
    // The token the push provider gave this device.
    void receiveDeviceToken(const QByteArray &token);

    // A reminder arrived: shown by the desktop unless the app is the active one.
    void willPresentNotification(const QString &title, const QString &body, const QVariantMap &userInfo);
    // A notification was tapped; may be called from any thread.
    void didReceiveNotificationResponse(const QVariantMap &userInfo);

    // For views: start an operation; its progress shows in busy and error.
    Q_INVOKABLE void requestEnable() { enable(); }
    Q_INVOKABLE void requestDisable() { disable(); }
    Q_INVOKABLE void requestRefresh() { refresh(); }

    // The token as lower-case hexadecimal, two digits per byte.
    static QString deviceTokenText(const QByteArray &token);
    // The zone's offset from UTC at `moment`, in minutes truncated toward zero.
    static int utcOffsetMinutes(const QTimeZone &zone, const QDateTime &moment);
    // What a tap on a notification whose "url" is `url` opens, given the service's web host.
    static TapRoute tapRoute(const QVariant &url, const QUrl &webHost);

Q_SIGNALS:
    void enabledChanged();
    void permissionChanged();
    void busyChanged();
    void errorChanged();
    void pendingUploadChanged();
    void hasOptedInChanged();
    void pendingEnableChanged();
    void suspendedChanged();
    void tokenChanged();
    void heartbeatTaskChanged();
    void statusMessageChanged();
    // A tap asked for a web page (after it was handed to the browser).
    void openedInBrowser(const QUrl &url);

private:
    void loadDeviceIdentity();
    std::optional<QUuid> currentUserId() const;
    QString optedInKey(const QUuid &user) const;
    bool isOptedIn(const QUuid &user) const;
    void setOptedIn(const QUuid &user, bool optedIn);
    void setEnabled(bool enabled);
    void setPermission(NotificationBus::Authorization permission);
    void setPendingEnable(bool pending);
    void setSuspended(bool suspended);
    void setToken(const std::optional<QString> &token);
    void setHeartbeatTask(TaskHandle task);
    void cancelHeartbeat();
    QCoro::Task<> sendRegistration(bool enable);
    QCoro::Task<> sendRemoval();
    QCoro::Task<> heartbeatLoop(CancelToken cancel);
    void routeTap(const QVariant &url);

    Environment m_env;
    QPointer<BackendClient> m_client;
    QNetworkAccessManager *m_network = nullptr;
    PushEndpoint m_endpoint;
    PushTokenProvider *m_provider = nullptr;
    NotificationBus *m_notifications = nullptr;

    bool m_enabled = false;
    NotificationBus::Authorization m_permission = NotificationBus::notDetermined;
    bool m_busy = false;
    QString m_error;
    bool m_pendingUpload = false;
    TaskHandle m_heartbeatTask;
    bool m_pendingEnable = false;
    bool m_suspended = true;
    std::optional<QString> m_token;
    QString m_deviceID;
    QString m_secret;
    // A removal that failed; sent again by the next refresh (and so the next heartbeat).
    bool m_removalPending = false;
    // Counts setSignedIn calls, so that only the newest one starts a heartbeat.
    quint64 m_signInGeneration = 0;
};
