#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

// Where this device's push token comes from: the desktop's remote-push machinery. Asking to
// register eventually answers with tokenReceived or registrationFailed; asking to unregister
// stops further tokens. A reminder that the provider delivers arrives as messageReceived, with
// the user info the service attached (its "url" decides what a tap opens).
class PushTokenProvider : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void registerForRemoteNotifications() = 0;
    virtual void unregisterForRemoteNotifications() = 0;
    // False where the desktop has no remote-push service: reminders are then on as soon as the
    // user opts in and the desktop can show notifications, with no token to register.
    virtual bool canPushRemotely() const { return true; }

Q_SIGNALS:
    void tokenReceived(const QByteArray &token);
    void registrationFailed();
    void messageReceived(const QString &title, const QString &body, const QVariantMap &userInfo);
};
