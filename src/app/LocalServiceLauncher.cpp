#include "LocalServiceLauncher.h"

#include "AppInfo.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>

#include <csignal>
#include <sys/prctl.h>

namespace {

constexpr auto programName = "vorla-service";
constexpr qint64 maxLogBytes = 1024 * 1024;
// The most the service prints before it listens; more is not the program we expect.
constexpr qsizetype maxAnnouncementBytes = 8 * 1024;

bool portIsFree(quint16 port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress(QHostAddress::LocalHost), port);
}

quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress(QHostAddress::LocalHost), 0))
        return 0;
    return probe.serverPort();
}

// The service's last message, which says why it stopped.
QString lastLogLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > 4096)
        file.seek(file.size() - 4096);
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    return QString::fromUtf8(lines.isEmpty() ? QByteArray() : lines.last().trimmed()).left(300);
}

} // namespace

LocalServiceLauncher::LocalServiceLauncher(Options options, UserDefaults *defaults, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_defaults(defaults)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("vorla-service did not answer within %1 seconds")
                 .arg(std::chrono::duration_cast<std::chrono::seconds>(m_options.startTimeout).count()));
    });
}

LocalServiceLauncher::~LocalServiceLauncher()
{
    stop();
}

QString LocalServiceLauncher::defaultProgram()
{
    const QDir here(QCoreApplication::applicationDirPath());
    // Installed side by side, or the build tree (build/src/app/vorla, build/service/vorla-service).
    for (const QString &candidate : {here.filePath(QLatin1String(programName)),
                                     here.filePath(QStringLiteral("../../service/") + QLatin1String(programName))}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return QStandardPaths::findExecutable(QLatin1String(programName));
}

LocalServiceLauncher::Options LocalServiceLauncher::defaultOptions()
{
    const QDir data(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                    + QStringLiteral("/") + QLatin1String(AppInfo::applicationName));
    Options options;
    options.program = defaultProgram();
    options.dataDir = data.filePath(QStringLiteral("service"));
    options.logPath = data.filePath(QStringLiteral("service.log"));
    return options;
}

bool LocalServiceLauncher::isNeeded(const UserDefaults &defaults)
{
    return qEnvironmentVariable("VORLA_BACKEND_URL").isEmpty()
           && defaults.stringValue(QLatin1String(hostedBackendURLKey)).isEmpty();
}

void LocalServiceLauncher::pointEndpointsAt(const QUrl &url, const QString &anonKey)
{
    const QByteArray address = url.toString(QUrl::StripTrailingSlash).toUtf8();
    qputenv("VORLA_BACKEND_URL", address);
    qputenv("VORLA_BACKEND_ANON_KEY", anonKey.toUtf8());
    qputenv("VORLA_WEB_HOST", address);
    qputenv("VORLA_MCP_HOST", address);
}

void LocalServiceLauncher::pointEndpointsAtHostedProject(const UserDefaults &defaults)
{
    const QUrl url(defaults.stringValue(QLatin1String(hostedBackendURLKey)), QUrl::StrictMode);
    if (!qEnvironmentVariable("VORLA_BACKEND_URL").isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return;
    qputenv("VORLA_BACKEND_URL", url.toString(QUrl::StripTrailingSlash).toUtf8());
    const QString key = defaults.stringValue(QLatin1String(hostedBackendAnonKeyKey));
    if (!key.isEmpty() && qEnvironmentVariable("VORLA_BACKEND_ANON_KEY").isEmpty())
        qputenv("VORLA_BACKEND_ANON_KEY", key.toUtf8());
}

std::optional<LocalServiceLauncher::Announcement> LocalServiceLauncher::readAnnouncement(const QByteArray &output)
{
    Announcement announcement;
    for (const QByteArray &raw : output.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("listening ")) {
            const QUrl url(QString::fromUtf8(line.mid(10)), QUrl::StrictMode);
            if (url.isValid() && url.scheme() == QLatin1String("http") && url.port() > 0)
                announcement.url = url;
        } else if (line.startsWith("anon-key ")) {
            announcement.anonKey = QString::fromUtf8(line.mid(9));
        }
    }
    if (announcement.url.isEmpty() || announcement.anonKey.isEmpty())
        return std::nullopt;
    return announcement;
}

quint16 LocalServiceLauncher::choosePort(bool fresh)
{
    const qint64 remembered = m_defaults ? m_defaults->intValue(QLatin1String(portKey)) : 0;
    if (!fresh && remembered > 0 && remembered <= 65535 && portIsFree(quint16(remembered)))
        return quint16(remembered);
    const quint16 port = freePort();
    if (port != 0 && m_defaults)
        m_defaults->setInt(QLatin1String(portKey), port);
    return port;
}

void LocalServiceLauncher::prepareLog() const
{
    AppInfo::ensurePrivateDirectory(QFileInfo(m_options.logPath).absolutePath());
    // One earlier log is kept when the log grows large.
    if (QFileInfo(m_options.logPath).size() > maxLogBytes) {
        QFile::remove(m_options.logPath + QStringLiteral(".1"));
        QFile::rename(m_options.logPath, m_options.logPath + QStringLiteral(".1"));
    }
}

void LocalServiceLauncher::start()
{
    if (m_process)
        return;
    m_done = false;
    m_restarting = false;
    setProblem({});
    if (m_options.program.isEmpty()) {
        fail(QStringLiteral("the program vorla-service was not found"));
        return;
    }
    prepareLog();
    m_port = choosePort(false);
    launch();
}

void LocalServiceLauncher::launch()
{
    if (m_port == 0) {
        fail(QStringLiteral("no free port on 127.0.0.1"));
        return;
    }
    m_output.clear();
    m_process = new QProcess(this);
    m_process->setProgram(m_options.program);
    m_process->setArguments({QStringLiteral("--data-dir"), m_options.dataDir, QStringLiteral("--port"), QString::number(m_port)});
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(m_options.logPath, QIODevice::Append);
    // The service ends with the app, even when the app is killed.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    connect(m_process.data(), &QProcess::readyReadStandardOutput, this, &LocalServiceLauncher::readOutput);
    connect(m_process.data(), &QProcess::finished, this, &LocalServiceLauncher::processEnded);
    connect(m_process.data(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(QStringLiteral("vorla-service could not be run"));
    });
    m_timeout.start(m_options.startTimeout);
    m_process->start();
}

void LocalServiceLauncher::readOutput()
{
    const QByteArray output = m_process->readAllStandardOutput();
    if (m_done)
        return; // once it listens, the service's output is of no further use
    m_output += output;
    if (const std::optional<Announcement> announcement = readAnnouncement(m_output)) {
        m_done = true;
        m_timeout.stop();
        m_announcement = announcement;
        announced();
    } else if (m_output.size() > maxAnnouncementBytes) {
        fail(QStringLiteral("vorla-service printed no address"));
    }
}

void LocalServiceLauncher::announced()
{
    m_announcedAtMs = m_options.clock->elapsedMs(ClockKind::Monotonic);
    m_cameBack = m_restarting;
    if (!std::exchange(m_restarting, false)) {
        Q_EMIT started();
        return;
    }
    qInfo("vorla-service runs again on port %u", unsigned(m_port));
    setProblem({});
    Q_EMIT restarted();
}

void LocalServiceLauncher::processEnded()
{
    if (m_done && m_announcement) {
        runningServiceEnded();
        return;
    }
    if (m_done)
        return;
    if (m_restarting) {
        restartFailed();
        return;
    }
    const int code = m_process->exitCode();
    const bool crashed = m_process->exitStatus() == QProcess::CrashExit;
    // The remembered port may have been taken meanwhile: once more on a fresh one.
    if (!m_retried && !crashed) {
        m_retried = true;
        discardProcess();
        m_port = choosePort(true);
        launch();
        return;
    }
    const QString last = lastLogLine(m_options.logPath);
    fail(crashed ? QStringLiteral("vorla-service stopped unexpectedly")
                 : last.isEmpty() ? QStringLiteral("vorla-service stopped with code %1").arg(code) : last);
}

void LocalServiceLauncher::runningServiceEnded()
{
    m_announcement.reset();
    qWarning("vorla-service stopped; its log is at %s", qPrintable(m_options.logPath));
    const qint64 ranMs = m_options.clock->elapsedMs(ClockKind::Monotonic) - m_announcedAtMs;
    m_failures = m_cameBack && ranMs < m_options.stableAfter.count() ? m_failures + 1 : 0;
    discardProcess();
    Q_EMIT stopped();
    scheduleRestart();
}

void LocalServiceLauncher::restartFailed()
{
    ++m_failures;
    m_timeout.stop();
    discardProcess();
    scheduleRestart();
}

void LocalServiceLauncher::scheduleRestart()
{
    if (m_failures >= m_options.failuresBeforeProblem)
        setProblem(tr("Vorla’s local service keeps stopping and could not be started again; Vorla keeps trying. "
                      "Its log is at %1.")
                       .arg(m_options.logPath));
    const QList<std::chrono::milliseconds> &delays = m_options.restartDelays;
    const std::chrono::milliseconds delay = delays.isEmpty() ? std::chrono::milliseconds(0)
                                                             : delays.at(std::min<qsizetype>(m_failures, delays.size() - 1));
    m_restart.cancel();
    m_restart = TaskHandle::start([self = QPointer(this), delay](CancelToken token) {
        return restartAfter(self, delay, token);
    });
}

QCoro::Task<> LocalServiceLauncher::restartAfter(QPointer<LocalServiceLauncher> self, std::chrono::milliseconds delay,
                                                 CancelToken token)
{
    if (!self)
        co_return;
    Clock *clock = self->m_options.clock;
    const bool waited = co_await clock->sleep(delay, token);
    if (!waited || !self || self->m_process)
        co_return;
    self->m_done = false;
    self->m_restarting = true;
    self->prepareLog();
    self->launch();
}

void LocalServiceLauncher::discardProcess()
{
    if (!m_process)
        return;
    m_process->disconnect(this);
    m_process->deleteLater(); // it may be sending the signal that led here
    m_process = nullptr;
}

void LocalServiceLauncher::setProblem(const QString &problem)
{
    if (m_problem == problem)
        return;
    m_problem = problem;
    Q_EMIT problemChanged();
}

void LocalServiceLauncher::fail(const QString &reason)
{
    if (m_done)
        return;
    if (m_restarting) {
        qWarning("vorla-service did not start again: %s", qPrintable(reason));
        if (m_process && m_process->state() != QProcess::NotRunning)
            m_process->kill();
        restartFailed();
        return;
    }
    m_done = true;
    m_timeout.stop();
    setProblem(tr("Vorla could not start its local service: %1. Its log is at %2.").arg(reason, m_options.logPath));
    stop();
    Q_EMIT failed(m_problem);
}

bool LocalServiceLauncher::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 LocalServiceLauncher::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void LocalServiceLauncher::stop()
{
    m_restart.cancel();
    m_restarting = false;
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
    // It may be sending the signal that led here.
    process->deleteLater();
    m_announcement.reset();
}
