#include "MCPInstaller.h"

#include "Clock.h"
#include "CodexConfigBlock.h"
#include "CodexConfigTables.h"
#include "ProgramRunner.h"
#include "ServiceEndpoints.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString claudeProgram = QStringLiteral("claude");
// Constant text: nothing from outside ever reaches the shell.
const QString locateCommand = QStringLiteral("command -v claude");

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile() && info.isExecutable();
}

QString loginShellOfUser()
{
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_shell && *entry->pw_shell)
        return QString::fromLocal8Bit(entry->pw_shell);
    return qEnvironmentVariable("SHELL");
}

// The last line of the shell's answer that names an executable file; banners printed by the
// user's start-up files come before it.
std::optional<QString> executableFromShellAnswer(const QString &answer)
{
    const QStringList lines = answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString candidate = it->trimmed();
        if (!candidate.isEmpty())
            return isExecutableFile(candidate) ? std::optional(candidate) : std::nullopt;
    }
    return std::nullopt;
}

ProgramRunner::Options runOptions(const MCPInstaller::Environment &environment)
{
    ProgramRunner::Options options;
    options.clock = environment.clock;
    options.timeout = environment.timeout;
    options.environment = environment.processEnvironment;
    return options;
}

struct ConfigText
{
    bool exists = false;
    std::optional<QString> text; // none: unreadable or not UTF-8
};

ConfigText readConfig(const QString &path)
{
    ConfigText config;
    QFile file(path);
    config.exists = QFileInfo::exists(path);
    if (!config.exists || !file.open(QIODevice::ReadOnly))
        return config;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return config;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        config.text = std::move(text);
    return config;
}

bool appendTo(const QString &path, const QByteArray &bytes, bool exists)
{
    QFile file(path);
    // Append mode writes to the end of the file as it is (following a symlink); a new file is
    // only made when none has appeared meanwhile.
    const QIODevice::OpenMode mode = exists ? QIODevice::WriteOnly | QIODevice::Append
                                            : QIODevice::WriteOnly | QIODevice::NewOnly;
    if (!file.open(mode | QIODevice::Unbuffered))
        return false;
    return file.write(bytes) == bytes.size();
}

} // namespace

const QString MCPInstaller::claudeFailure = QStringLiteral("Claude Code couldn’t add Vorla. Copy the command instead.");
const QString MCPInstaller::codexFailure = QStringLiteral("Couldn’t update Codex’s settings. Copy the address instead.");

MCPInstaller::Environment MCPInstaller::defaultEnvironment()
{
    Environment environment;
    environment.homeFolder = QDir::homePath();
    // Only absolute folders: a relative entry would find a `claude` in whatever folder the
    // application was started from.
    for (const QString &folder : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            environment.searchPath.append(folder);
    }
    const QString home = environment.homeFolder;
    environment.installFolders = {home + QStringLiteral("/.claude/local"), home + QStringLiteral("/.local/bin"),
                                  home + QStringLiteral("/.npm-global/bin"), home + QStringLiteral("/.bun/bin"),
                                  home + QStringLiteral("/bin"), QStringLiteral("/usr/local/bin")};
    environment.loginShell = loginShellOfUser();
    environment.processEnvironment = QProcessEnvironment::systemEnvironment();
    environment.clock = Clock::system();
    return environment;
}

QDebug operator<<(QDebug debug, const MCPInstaller::Outcome &outcome)
{
    static const char *const kinds[] = {"failed", "added", "alreadyAdded"};
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << kinds[int(outcome.kind)];
    if (!outcome.message.isEmpty())
        debug << ' ' << outcome.message;
    return debug;
}

QString MCPInstaller::serverURL()
{
    return serverURL(ServiceEndpoints::current().mcpHost);
}

QString MCPInstaller::serverURL(const QUrl &mcpHost)
{
    QString host = mcpHost.toString();
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QStringLiteral("/mcp");
}

QStringList MCPInstaller::claudeAddArguments()
{
    return {QStringLiteral("mcp"),  QStringLiteral("add"), QStringLiteral("--transport"), QStringLiteral("http"),
            QStringLiteral("--scope"), QStringLiteral("user"), QString::fromLatin1(serverName), serverURL()};
}

QString MCPInstaller::claudeAddCommand()
{
    return claudeProgram + QLatin1Char(' ') + claudeAddArguments().join(QLatin1Char(' '));
}

QCoro::Task<std::optional<QString>> MCPInstaller::findClaude(Environment environment)
{
    const QString onPath = QStandardPaths::findExecutable(claudeProgram, environment.searchPath);
    if (!onPath.isEmpty() && isExecutableFile(onPath))
        co_return onPath;
    for (const QString &folder : std::as_const(environment.installFolders)) {
        const QString candidate = QDir(folder).filePath(claudeProgram);
        if (isExecutableFile(candidate))
            co_return candidate;
    }
    if (!isExecutableFile(environment.loginShell))
        co_return std::nullopt;
    const QStringList arguments{QStringLiteral("-l"), QStringLiteral("-c"), locateCommand};
    QCoro::Task<ProgramRunner::Result> asking = ProgramRunner::run(environment.loginShell, arguments,
                                                                   runOptions(environment));
    const ProgramRunner::Result answer = co_await std::move(asking);
    if (!answer.succeeded())
        co_return std::nullopt;
    co_return executableFromShellAnswer(answer.outputText());
}

QCoro::Task<bool> MCPInstaller::isClaudeCodeAvailable(Environment environment)
{
    QCoro::Task<std::optional<QString>> finding = findClaude(environment);
    const std::optional<QString> claude = co_await std::move(finding);
    co_return claude.has_value();
}

QCoro::Task<MCPInstaller::Outcome> MCPInstaller::addToClaudeCode(Environment environment)
{
    QCoro::Task<std::optional<QString>> finding = findClaude(environment);
    const std::optional<QString> claude = co_await std::move(finding);
    if (!claude)
        co_return Outcome::failed(claudeFailure);

    // `claude` may be a script whose interpreter sits beside it (a Node version manager's
    // folder that only the login shell puts on PATH).
    ProgramRunner::Options options = runOptions(environment);
    QProcessEnvironment childEnvironment = options.environment.isEmpty() ? QProcessEnvironment::systemEnvironment()
                                                                         : options.environment;
    const QString folder = QFileInfo(*claude).absolutePath();
    const QString path = childEnvironment.value(QStringLiteral("PATH"));
    childEnvironment.insert(QStringLiteral("PATH"), path.isEmpty() ? folder : folder + QLatin1Char(':') + path);
    options.environment = childEnvironment;

    QCoro::Task<ProgramRunner::Result> running = ProgramRunner::run(*claude, claudeAddArguments(), options);
    const ProgramRunner::Result result = co_await std::move(running);
    if (result.succeeded())
        co_return Outcome::added();
    if (!result.timedOut && result.outputText().toLower().contains(QLatin1String("already exists")))
        co_return Outcome::alreadyAdded();
    co_return Outcome::failed(claudeFailure);
}

QString MCPInstaller::codexFolder(const Environment &environment)
{
    return QDir(environment.homeFolder).filePath(QStringLiteral(".codex"));
}

QString MCPInstaller::codexConfigPath(const Environment &environment)
{
    return QDir(codexFolder(environment)).filePath(QStringLiteral("config.toml"));
}

bool MCPInstaller::codexFolderExists(const Environment &environment)
{
    const QFileInfo folder(codexFolder(environment));
    return folder.exists() || folder.isSymLink();
}

bool MCPInstaller::codexConfigHasServer(const QString &configText)
{
    const QString name = QString::fromLatin1(serverName);
    return CodexConfigTables::definesTable(configText, {QStringLiteral("mcp_servers"), name})
           || CodexConfigBlock::codexConfigHasMCPServer(name, configText);
}

bool MCPInstaller::isAddedToCodex(const Environment &environment)
{
    const ConfigText config = readConfig(codexConfigPath(environment));
    return config.text && codexConfigHasServer(*config.text);
}

MCPInstaller::Outcome MCPInstaller::addToCodex(const Environment &environment)
{
    if (!QDir().mkpath(codexFolder(environment)))
        return Outcome::failed(codexFailure);
    const QString path = codexConfigPath(environment);
    const ConfigText config = readConfig(path);
    if (config.exists && !config.text)
        return Outcome::failed(codexFailure);
    const QString text = config.text.value_or(QString());
    if (codexConfigHasServer(text))
        return Outcome::alreadyAdded();
    const std::optional<QString> table =
        CodexConfigBlock::codexMCPServerBlock(QString::fromLatin1(serverName), serverURL(), text);
    if (!table)
        return Outcome::alreadyAdded();
    if (!appendTo(path, table->toUtf8(), config.exists))
        return Outcome::failed(codexFailure);
    return Outcome::added();
}

std::optional<QUrl> MCPInstaller::chatGPTAppURL()
{
    return std::nullopt;
}
