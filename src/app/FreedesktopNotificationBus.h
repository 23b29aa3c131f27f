#pragma once

#include "NotificationBus.h"

#include <QDBusConnection>
#include <QHash>

class QDBusMessage;

// org.freedesktop.Notifications on the session bus. The desktop asks no permission: the service
// answering means the app may show notifications; no bus or no service is `unavailable`, never
// denied, so a notification daemon that starts late never withdraws the user's choice. A tap is the
// ActionInvoked signal of a notification this object showed; other programs' ones are ignored.
class FreedesktopNotificationBus final : public NotificationBus
{
    Q_OBJECT

public:
    static constexpr int callTimeoutMs = 5000;

    explicit FreedesktopNotificationBus(QObject *parent = nullptr);
    // On another bus than the session's (tests run their own).
    FreedesktopNotificationBus(const QDBusConnection &connection, QObject *parent = nullptr);

    QCoro::Task<Authorization> authorizationStatus() override;
    QCoro::Task<std::optional<bool>> requestAuthorization() override;
    void post(const QString &title, const QString &body, const QVariantMap &userInfo) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    // True when the notification service answered a harmless call.
    QCoro::Task<bool> serviceAnswers();
    // Keeps the id of a notification the service showed, for its taps.
    void noteShown(const QDBusMessage &reply, const QVariantMap &userInfo);

    QDBusConnection m_connection;
    QHash<uint, QVariantMap> m_shown;
};
