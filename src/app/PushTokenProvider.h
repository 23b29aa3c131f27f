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

Q_SIGNALS:
    void tokenReceived(const QByteArray &token);
    void registrationFailed();
    void messageReceived(const QString &title, const QString &body, const QVariantMap &userInfo);
};
