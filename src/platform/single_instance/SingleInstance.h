#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

// Keeps one running Vorla per user. The first launch listens on a per-user local socket; a
// later launch hands its arguments (a "vorla://" URL from the browser, "--capture" from a
// desktop shortcut, or nothing for a plain reopen) to the running one and exits.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // At most this many bytes are read from one connection; longer messages are dropped.
    static constexpr qint64 maxMessageBytes = 64 * 1024;

    explicit SingleInstance(QString serverName = defaultServerName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // "<runtime dir>/<bundle id>.instance" (the runtime folder is private to the user).
    static QString defaultServerName();

    // True when this process is now the running instance. False when another instance took
    // `arguments` (or could not be reached and no server could be started here).
    bool claim(const QStringList &arguments);

    bool isPrimary() const { return m_server.isListening(); }

Q_SIGNALS:
    // A later launch asked the running instance to act: empty for a reopen, else its
    // arguments (URLs, "--capture").
    void messageReceived(const QStringList &arguments);

private:
    bool sendToRunningInstance(const QStringList &arguments) const;
    void acceptConnections();

    QString m_serverName;
    QLocalServer m_server;
};
