#pragma once

#include <QCoroTask>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <optional>

class Clock;
class QDebug;

// Connects the user's AI coding tools on this computer to the service's MCP server:
// Claude Code through its command-line tool `claude`, Codex by adding the server's table to
// "~/.codex/config.toml". Holds no state; every failure is folded into the outcome.
//
// `claude` is looked up on the application's PATH, then in the folders its installers use,
// then by asking the user's login shell (the constant command "command -v claude"); only an
// absolute path to an executable file is accepted. It runs with an argument list, never a
// shell string, its input from the null device, and is ended after 20 seconds.
//
// The Codex file belongs to the user: the table is appended in one write to the file as it
// is (a symlink stays a symlink, mode and owner unchanged), and a file that cannot be read as
// UTF-8 text is left alone.
class MCPInstaller
{
public:
    struct Outcome
    {
        enum class Kind { failed, added, alreadyAdded };

        Kind kind = Kind::failed;
        QString message; // `failed`: the sentence shown to the user

        static Outcome failed(const QString &message) { return {Kind::failed, message}; }
        static Outcome added() { return {Kind::added, {}}; }
        static Outcome alreadyAdded() { return {Kind::alreadyAdded, {}}; }
        friend bool operator==(const Outcome &, const Outcome &) = default;
        // "added", "alreadyAdded" or "failed <message>", in logs and test failures.
        friend QDebug operator<<(QDebug debug, const Outcome &outcome);
    };

    // Where the installer looks; tests replace it.
    struct Environment
    {
        QString homeFolder;
        QStringList searchPath;    // the application's PATH, in order
        QStringList installFolders; // where installers put `claude` when PATH lacks it
        QString loginShell;        // absolute path; empty: not asked
        QProcessEnvironment processEnvironment;
        Clock *clock = nullptr;
        std::chrono::milliseconds timeout{20'000};
    };

    static constexpr auto serverName = "vorla";
    static const QString claudeFailure;
    static const QString codexFailure;

    // The user's home, PATH and login shell, the computer's clock.
    static Environment defaultEnvironment();

    // The service's MCP host followed by "/mcp".
    static QString serverURL();
    static QString serverURL(const QUrl &mcpHost);
    // The arguments of `claude` that add the server for all of the user's projects.
    static QStringList claudeAddArguments();
    // The same as one line, for the user to copy.
    static QString claudeAddCommand();

    static QCoro::Task<bool> isClaudeCodeAvailable(Environment environment = defaultEnvironment());
    static QCoro::Task<Outcome> addToClaudeCode(Environment environment = defaultEnvironment());
    // The absolute path of the `claude` executable; none when it cannot be found.
    static QCoro::Task<std::optional<QString>> findClaude(Environment environment);

    static QString codexFolder(const Environment &environment = defaultEnvironment());
    static QString codexConfigPath(const Environment &environment = defaultEnvironment());
    static bool codexFolderExists(const Environment &environment = defaultEnvironment());
    static bool isAddedToCodex(const Environment &environment = defaultEnvironment());
    static Outcome addToCodex(const Environment &environment = defaultEnvironment());
    // True when the configuration text already has the server's table, in any TOML form.
    static bool codexConfigHasServer(const QString &configText);

    // The ChatGPT desktop application has no Linux form: always none.
    static std::optional<QUrl> chatGPTAppURL();
};
