#include "PostgresCluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr auto serverUser = "nobody";
constexpr auto serverGroup = "nogroup";
constexpr int commandTimeout = 60000;

// The bin folder of the newest PostgreSQL Debian installed (/usr/lib/postgresql/<n>/bin).
QString postgresBin()
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &version : found) {
        const QString bin = versions.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

bool isRoot()
{
    return geteuid() == 0;
}

} // namespace

PostgresCluster::PostgresCluster()
    : m_dir(QDir::tempPath() + QStringLiteral("/vorla-pg-XXXXXX"))
{
}

PostgresCluster::~PostgresCluster()
{
    stop();
}

bool PostgresCluster::start()
{
    m_bin = postgresBin();
    if (m_bin.isEmpty()) {
        m_error = QStringLiteral("initdb was not found in /usr/lib/postgresql/*/bin: install Debian's postgresql "
                                 "package (scripts/setup does)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot make a temporary folder: %1").arg(m_dir.errorString());
        return false;
    }
    m_data = m_dir.filePath(QStringLiteral("data"));
    m_socket = m_dir.filePath(QStringLiteral("socket"));
    if (!QDir().mkpath(m_socket) || !handToServerUser(m_dir.path()) || !handToServerUser(m_socket))
        return false;
    if (!run(m_bin + QStringLiteral("/initdb"), {QStringLiteral("--pgdata=") + m_data, QStringLiteral("--username=postgres"),
                                                   QStringLiteral("--auth=trust"), QStringLiteral("--encoding=UTF8"),
                                                   QStringLiteral("--no-locale"), QStringLiteral("--no-sync")}))
        return false;
    // pg_ctl hands -o to the server through a shell; the folder is our own temporary one.
    const QString options = QStringLiteral("-c listen_addresses='' -k %1 -c fsync=off -c full_page_writes=off").arg(m_socket);
    const QString log = m_dir.filePath(QStringLiteral("server.log"));
    if (!run(m_bin + QStringLiteral("/pg_ctl"), {QStringLiteral("--pgdata=") + m_data, QStringLiteral("--log=") + log,
                                                   QStringLiteral("--options=") + options, QStringLiteral("--wait"),
                                                   QStringLiteral("start")})) {
        QFile file(log);
        if (file.open(QIODevice::ReadOnly))
            m_error += QStringLiteral("\n") + QString::fromUtf8(file.readAll());
        return false;
    }
    m_running = true;
    return true;
}

void PostgresCluster::stop()
{
    if (!m_running)
        return;
    m_running = false;
    run(m_bin + QStringLiteral("/pg_ctl"), {QStringLiteral("--pgdata=") + m_data, QStringLiteral("--mode=immediate"),
                                            QStringLiteral("--wait"), QStringLiteral("stop")});
}

QSqlDatabase PostgresCluster::connect(const QString &connectionName) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(m_socket);
    db.setUserName(QStringLiteral("postgres"));
    db.setDatabaseName(QStringLiteral("postgres"));
    db.open();
    return db;
}

bool PostgresCluster::runScript(const QString &file)
{
    return run(m_bin + QStringLiteral("/psql"),
               {QStringLiteral("--host=") + m_socket, QStringLiteral("--username=postgres"), QStringLiteral("--dbname=postgres"),
                QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                QStringLiteral("--file=") + file},
               As::Caller);
}

// Runs a PostgreSQL program; the server's own programs as the server's user when we are root.
bool PostgresCluster::run(const QString &program, const QStringList &arguments, As as)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c client_min_messages=warning"));
    process.setProcessEnvironment(environment);
    if (isRoot() && as == As::ServerUser) {
        process.setProgram(QStringLiteral("setpriv"));
        process.setArguments(QStringList{QStringLiteral("--reuid=%1").arg(QLatin1String(serverUser)),
                                         QStringLiteral("--regid=%1").arg(QLatin1String(serverGroup)),
                                         QStringLiteral("--clear-groups"), program}
                             + arguments);
    } else {
        process.setProgram(program);
        process.setArguments(arguments);
    }
    process.start();
    const bool finished = process.waitForStarted(commandTimeout) && process.waitForFinished(commandTimeout);
    const QString text = QString::fromLocal8Bit(process.readAll());
    if (!finished || process.exitStatus() != QProcess::NormalExit) {
        m_error = QStringLiteral("%1 did not finish (%2): %3").arg(QFileInfo(program).fileName(), process.errorString(), text.trimmed());
        return false;
    }
    if (process.exitCode() != 0) {
        m_error = QStringLiteral("%1 exited with %2: %3").arg(QFileInfo(program).fileName()).arg(process.exitCode()).arg(text.trimmed());
        return false;
    }
    return true;
}

bool PostgresCluster::handToServerUser(const QString &path)
{
    if (!isRoot())
        return true;
    const passwd *user = getpwnam(serverUser);
    const group *userGroup = getgrnam(serverGroup);
    if (!user || !userGroup || chown(QFile::encodeName(path).constData(), user->pw_uid, userGroup->gr_gid) != 0) {
        m_error = QStringLiteral("cannot hand %1 to %2:%3").arg(path, QLatin1String(serverUser), QLatin1String(serverGroup));
        return false;
    }
    return true;
}
