#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <qqmlintegration.h>

#include <functional>

// Push reminders: registers this device with the service's push API while the account is
// signed in and opts in, and turns a tapped reminder into the page it names.
//
// Linux has no remote-push provider of its own; the registration protocol arrives with the
// push work, built against a token provider. Until then the service registers nothing: every
// operation below completes without touching the network, and busy and error stay as they are
// unless the application delegate reports a failed registration.
class MacPushService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the push service")
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error WRITE setError NOTIFY errorChanged)

public:
    explicit MacPushService(QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    QString error() const { return m_error; }
    void setError(const QString &error);

    // Shows the main window's upload page (a reminder's "upload" action).
    std::function<void()> openUpload;

    // Follows the account: registers the device when signed in and opted in.
    QCoro::Task<> setSignedIn(bool signedIn);
    // Removes this device's registration (before and after sign-out).
    QCoro::Task<> unregisterDevice();
    // Re-reads the notification permission and the registration when the app becomes active.
    QCoro::Task<> refresh();
    // The token the push provider gave this device.
    void receiveDeviceToken(const QByteArray &token);

Q_SIGNALS:
    void busyChanged();
    void errorChanged();

private:
    bool m_busy = false;
    QString m_error;
};
