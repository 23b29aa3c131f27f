#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A D-Bus session bus of the test's own, gone with the object. The daemon runs from a
// configuration of its own without service folders, so it starts no service on demand: a
// test sees only the services it registers itself (never the desktop portal or another
// service installed on the machine). Tests skip when dbus-daemon is not installed.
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
    bool writeConfiguration(const QString &path) const;

    QTemporaryDir m_folder; // the configuration and the bus's socket
    QProcess m_daemon;
    QString m_address;
};
