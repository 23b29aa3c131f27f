#pragma once

#include <QProcess>
#include <QString>

// A D-Bus session bus of the test's own (`dbus-daemon --session`), gone with the object.
// Tests skip when dbus-daemon is not installed.
class PrivateSessionBus
{
public:
    PrivateSessionBus() = default;
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    static bool daemonInstalled();
    // Starts the daemon; false when it did not start or named no address.
    bool start();
    const QString &address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
