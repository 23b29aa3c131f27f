#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A throw-away PostgreSQL cluster for one test: Debian's initdb in a temporary folder, started
// with pg_ctl on a Unix socket only (no TCP, no fsync, trust authentication), stopped and
// removed when the object goes. Run as root (here and in CI), the server runs as "nobody",
// because initdb refuses root.
class PostgresCluster
{
public:
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    // Creates and starts the cluster; false with the reason in error() (a missing initdb names
    // the package to install).
    bool start();
    void stop();
    QString error() const { return m_error; }

    // A new connection (QPSQL) to the database "postgres" as the cluster's superuser "postgres".
    QSqlDatabase connect(const QString &connectionName) const;
    // Runs an SQL file with psql as a person applying migrations does (stopping at the first
    // error, notices left out); false with psql's message in error().
    bool runScript(const QString &file);

private:
    enum class As { ServerUser, Caller };
    bool run(const QString &program, const QStringList &arguments, As as = As::ServerUser);
    bool handToServerUser(const QString &path);

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_data;
    QString m_socket;
    bool m_running = false;
    QString m_error;
};
