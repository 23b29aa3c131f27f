#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <qqmlintegration.h>

#include <optional>

// The desktop's notification service as the push service needs it: whether the app may show
// notifications, asking for that, showing one, and the taps on the ones it showed (each tap
// hands back the user info the notification was shown with).
class NotificationBus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The push service owns the notification bus")

public:
    // The authorization states a notification service reports; `unavailable`: the desktop runs
    // no notification service (nothing to ask, nothing can be shown).
    enum Authorization { notDetermined, denied, authorized, provisional, ephemeral, unavailable };
    Q_ENUM(Authorization)

    using QObject::QObject;

    virtual QCoro::Task<Authorization> authorizationStatus() = 0;
    // Asks for permission to show alerts: true granted, false not granted, nullopt when the
    // request itself failed.
    virtual QCoro::Task<std::optional<bool>> requestAuthorization() = 0;
    virtual void post(const QString &title, const QString &body, const QVariantMap &userInfo) = 0;

Q_SIGNALS:
    void tapped(const QVariantMap &userInfo);
};
