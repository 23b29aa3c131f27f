#include "FilePermissions.h"
#include "MCPInstaller.h"
#include "ManualClock.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using Outcome = MCPInstaller::Outcome;

namespace {

const QString table = QStringLiteral("[mcp_servers.vorla]\nurl = \"https://mcp.vorla.app/mcp\"\n");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A home folder, a PATH folder and a login shell of the test's own, and a manual clock.
struct InstallerFixture
{
    QTemporaryDir root;
    ManualClock clock;
    MCPInstaller::Environment environment;

    InstallerFixture()
    {
        environment.homeFolder = root.filePath("home");
        environment.searchPath = {root.filePath("bin")};
        environment.installFolders = {root.filePath("home/.claude/local")};
        environment.clock = &clock;
        QDir().mkpath(environment.homeFolder);
        QDir().mkpath(root.filePath("bin"));
    }

    QString argsFile() const { return root.filePath("claude-args"); }

    // A `claude` that records its arguments, reads its input to the end and then does `body`.
    QString addClaude(const QString &folder, const QByteArray &body)
    {
        const QString path = QDir(folder).filePath("claude");
        writeFile(path,
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + argsFile().toUtf8() + "'\ncat > /dev/null\n" + body + "\n",
                  executable);
        return path;
    }

    // A login shell that records its arguments and answers with `answer`.
    void useLoginShell(const QByteArray &answer, int status = 0)
    {
        environment.loginShell = root.filePath("shell");
        writeFile(environment.loginShell,
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + root.filePath("shell-args").toUtf8() + "'\nprintf '" + answer
                      + "'\nexit " + QByteArray::number(status) + "\n",
                  executable);
    }

    QStringList recorded(const QString &file) const
    {
        return QString::fromUtf8(readAll(file)).split('\n', Qt::SkipEmptyParts);
    }

    QString configPath() const { return MCPInstaller::codexConfigPath(environment); }
};

} // namespace

class TestMCPInstaller : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void constants()
    {
        QCOMPARE(MCPInstaller::serverURL(), "https://mcp.vorla.app/mcp");
        QCOMPARE(MCPInstaller::serverURL(QUrl("https://mcp.example.test/")), "https://mcp.example.test/mcp");
        QCOMPARE(MCPInstaller::claudeAddCommand(),
                 "claude mcp add --transport http --scope user vorla https://mcp.vorla.app/mcp");
        QCOMPARE(MCPInstaller::claudeFailure, QString::fromUtf8("Claude Code couldn’t add Vorla. Copy the command instead."));
        QCOMPARE(MCPInstaller::codexFailure, QString::fromUtf8("Couldn’t update Codex’s settings. Copy the address instead."));
        QVERIFY(!MCPInstaller::chatGPTAppURL());
    }

    // `claude` gets the argument list itself; its exit status and output decide the outcome.
    void addToClaudeCode_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("added") << QByteArray("echo 'Added HTTP MCP server vorla'; exit 0") << Outcome::added();
        QTest::newRow("status 0 whatever it prints")
            << QByteArray("echo 'vorla already exists'; exit 0") << Outcome::added();
        QTest::newRow("already exists in capitals")
            << QByteArray("echo 'MCP server vorla ALREADY EXISTS in user config' >&2; exit 1") << Outcome::alreadyAdded();
        QTest::newRow("failure") << QByteArray("echo 'unknown option' >&2; exit 2")
                                 << Outcome::failed(MCPInstaller::claudeFailure);
        QTest::newRow("killed by a signal") << QByteArray("kill -KILL $$") << Outcome::failed(MCPInstaller::claudeFailure);
    }
    void addToClaudeCode()
    {
        QFETCH(QByteArray, body);
        QFETCH(Outcome, outcome);
        InstallerFixture f;
        f.addClaude(f.root.filePath("bin"), body);
        QCOMPARE(QCoro::waitFor(MCPInstaller::addToClaudeCode(f.environment)), outcome);
        QCOMPARE(f.recorded(f.argsFile()), QStringList({"mcp", "add", "--transport", "http", "--scope", "user",
                                                        "vorla", "https://mcp.vorla.app/mcp"}));
    }

    // A `claude` that hangs is asked to stop 20 seconds after it started and counts as failed,
    // even if it printed "already exists".
    void hangingClaudeTimesOut()
    {
        InstallerFixture f;
        f.addClaude(f.root.filePath("bin"), "echo 'already exists'; exec sleep 1000");
        QObject context;
        std::optional<Outcome> outcome;
        QCoro::connect(MCPInstaller::addToClaudeCode(f.environment), &context,
                       [&outcome](const Outcome &o) { outcome = o; });
        QTRY_VERIFY(QFileInfo::exists(f.argsFile()));
        QCOMPARE(f.clock.pendingSleeps(), 1);
        f.clock.advance(19'999);
        QCoreApplication::processEvents();
        QCOMPARE(f.clock.pendingSleeps(), 1);
        QVERIFY(!outcome);
        f.clock.advance(1);
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(*outcome, Outcome::failed(MCPInstaller::claudeFailure));
    }

    void findsClaude_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QByteArray>("shellAnswer");
        QTest::addColumn<bool>("found");
        QTest::newRow("on PATH") << "bin" << QByteArray() << true;
        QTest::newRow("install folder") << "home/.claude/local" << QByteArray() << true;
        QTest::newRow("login shell names it") << "elsewhere" << QByteArray("%s\\n") << true;
        QTest::newRow("login shell prints a banner first") << "elsewhere" << QByteArray("Welcome back\\n%s\\n") << true;
        QTest::newRow("alias") << "elsewhere" << QByteArray("alias claude='npx claude'\\n") << false;
        QTest::newRow("relative path") << "elsewhere" << QByteArray("claude\\n") << false;
        QTest::newRow("not executable") << "elsewhere" << QByteArray("%f\\n") << false;
        QTest::newRow("nowhere") << "" << QByteArray() << false;
    }
    void findsClaude()
    {
        QFETCH(QString, place);
        QFETCH(QByteArray, shellAnswer);
        QFETCH(bool, found);
        InstallerFixture f;
        QString claude;
        if (!place.isEmpty()) {
            QDir().mkpath(f.root.filePath(place));
            claude = f.addClaude(f.root.filePath(place), "exit 0");
        }
        const QString plainFile = f.root.filePath("notes.txt");
        writeFile(plainFile, "not a program", QFile::ReadOwner | QFile::WriteOwner);
        f.useLoginShell(QByteArray(shellAnswer).replace("%s", claude.toUtf8()).replace("%f", plainFile.toUtf8()));
        QCOMPARE(QCoro::waitFor(MCPInstaller::isClaudeCodeAvailable(f.environment)), found);
        const std::optional<QString> path = QCoro::waitFor(MCPInstaller::findClaude(f.environment));
        QCOMPARE(path.value_or(QString()), found ? claude : QString());
        if (place == "elsewhere")
            QCOMPARE(f.recorded(f.root.filePath("shell-args")), QStringList({"-l", "-c", "command -v claude"}));
    }

    void notFoundOrNotStartedFails()
    {
        InstallerFixture f;
        f.useLoginShell("", 1);
        QCOMPARE(QCoro::waitFor(MCPInstaller::addToClaudeCode(f.environment)), Outcome::failed(MCPInstaller::claudeFailure));
        writeFile(f.root.filePath("bin/claude"), "#!/nonexistent/interpreter\n", executable);
        QCOMPARE(QCoro::waitFor(MCPInstaller::addToClaudeCode(f.environment)), Outcome::failed(MCPInstaller::claudeFailure));
    }

    // Whether a configuration already defines the server's table, in the forms TOML allows.
    void recognisesTheServerTable_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<bool>("present");
        QTest::newRow("header") << "model = \"o3\"\n[mcp_servers.vorla]\nurl = \"x\"\n" << true;
        QTest::newRow("indented header") << "\t  [mcp_servers.vorla]  \n" << true;
        QTest::newRow("double-quoted name") << "[mcp_servers.\"vorla\"]\n" << true;
        QTest::newRow("single-quoted name") << "[mcp_servers.'vorla']\n" << true;
        QTest::newRow("quoted with escape") << "[\"mcp_servers\".\"vor\\u006Ca\"]\n" << true;
        QTest::newRow("blanks inside the brackets") << "[ mcp_servers . vorla ]\n" << true;
        QTest::newRow("comment after the header") << "[mcp_servers.vorla] # added by hand\n" << true;
        QTest::newRow("dotted keys at the top") << "mcp_servers.vorla.url = \"x\"\n" << true;
        QTest::newRow("dotted key under [mcp_servers]") << "[mcp_servers]\nvorla.url = \"x\"\n" << true;
        QTest::newRow("inline table under [mcp_servers]") << "[mcp_servers]\nvorla = { url = \"x\" }\n" << true;
        QTest::newRow("nested inline tables") << "mcp_servers = { other = {}, vorla = { url = \"x\" } }\n" << true;
        QTest::newRow("CRLF lines") << "a = 1\r\n[mcp_servers.vorla]\r\n" << true;
        QTest::newRow("array of tables") << "[[mcp_servers.vorla]]\n" << true;
        QTest::newRow("after a multi-line array")
            << "args = [\n  \"a\", # one\n  \"b\",\n]\n[mcp_servers.vorla]\n" << true;
        QTest::newRow("sub-table only") << "[mcp_servers.vorla.env]\nTOKEN = \"t\"\n" << false;
        QTest::newRow("another server") << "[mcp_servers.vorla2]\nurl = \"x\"\n" << false;
        QTest::newRow("key of another table") << "[profiles.dev]\nmcp_servers.vorla = 1\n" << false;
        QTest::newRow("inside a string") << "notes = \"[mcp_servers.vorla]\"\n" << false;
        QTest::newRow("inside a literal multi-line string")
            << "notes = '''\nsee mcp_servers.vorla.url = 1\n'''\n" << false;
        QTest::newRow("inline table inside an array") << "list = [ { mcp_servers = { vorla = 1 } } ]\n" << false;
        QTest::newRow("commented out") << "# [mcp_servers.vorla]\n" << false;
        QTest::newRow("empty") << "" << false;
    }
    void recognisesTheServerTable()
    {
        QFETCH(QString, config);
        QFETCH(bool, present);
        QCOMPARE(MCPInstaller::codexConfigHasServer(config), present);
    }

    // Appending: one blank line between the old content and the table, nothing else changed.
    void appendsToCodexConfig_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("no folder, no file") << std::optional<QByteArray>() << table.toUtf8();
        QTest::newRow("empty file") << std::optional<QByteArray>("") << table.toUtf8();
        QTest::newRow("ends with a line feed") << std::optional<QByteArray>("model = \"o3\"\n")
                                               << "model = \"o3\"\n\n" + table.toUtf8();
        QTest::newRow("no final line feed") << std::optional<QByteArray>("model = \"o3\"")
                                            << "model = \"o3\"\n\n" + table.toUtf8();
        QTest::newRow("sub-table of the server") << std::optional<QByteArray>("[mcp_servers.vorla.env]\nA = \"1\"\n")
                                                 << "[mcp_servers.vorla.env]\nA = \"1\"\n\n" + table.toUtf8();
    }
    void appendsToCodexConfig()
    {
        QFETCH(std::optional<QByteArray>, before);
        QFETCH(QByteArray, after);
        InstallerFixture f;
        QVERIFY(!MCPInstaller::codexFolderExists(f.environment));
        if (before)
            writeFile(f.configPath(), *before);
        QCOMPARE(MCPInstaller::addToCodex(f.environment), Outcome::added());
        QCOMPARE(readAll(f.configPath()), after);
        QVERIFY(MCPInstaller::codexFolderExists(f.environment));
        QVERIFY(MCPInstaller::isAddedToCodex(f.environment));
        QCOMPARE(MCPInstaller::addToCodex(f.environment), Outcome::alreadyAdded());
        QCOMPARE(readAll(f.configPath()), after);
    }

    void existingTableLeavesFileUntouched_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::newRow("indented") << QByteArray("model = \"o3\"\n  [mcp_servers.vorla]\nurl = \"u\"");
        QTest::newRow("quoted") << QByteArray("[mcp_servers.\"vorla\"]\nurl = \"u\"\n");
        QTest::newRow("comment after header") << QByteArray("[mcp_servers.vorla] # mine\nurl = \"u\"\n");
        QTest::newRow("inline table") << QByteArray("[mcp_servers]\nvorla = { url = \"u\" }\n");
    }
    void existingTableLeavesFileUntouched()
    {
        QFETCH(QByteArray, config);
        InstallerFixture f;
        writeFile(f.configPath(), config);
        QVERIFY(MCPInstaller::isAddedToCodex(f.environment));
        QCOMPARE(MCPInstaller::addToCodex(f.environment), Outcome::alreadyAdded());
        QCOMPARE(readAll(f.configPath()), config);
    }

    // A file the installer cannot read as text is never written.
    void unreadableConfigFails()
    {
        InstallerFixture f;
        const QByteArray latin1("name = \"Jos\xe9\"\n");
        writeFile(f.configPath(), latin1);
        QVERIFY(!MCPInstaller::isAddedToCodex(f.environment));
        QCOMPARE(MCPInstaller::addToCodex(f.environment), Outcome::failed(MCPInstaller::codexFailure));
        QCOMPARE(readAll(f.configPath()), latin1);

        if (getuid() != 0) {
            writeFile(f.configPath(), "a = 1\n", QFile::WriteOwner);
            QCOMPARE(MCPInstaller::addToCodex(f.environment), Outcome::failed(MCPInstaller::codexFailure));
            QVERIFY(QFile::setPermissions(f.configPath(), QFile::ReadOwner | QFile::WriteOwner));
            QCOMPARE(readAll(f.configPath()), QByteArray("a = 1\n"));
        }

        InstallerFixture blocked;
        writeFile(MCPInstaller::codexFolder(blocked.environment), "a file where the folder belongs");
        QCOMPARE(MCPInstaller::addToCodex(blocked.environment), Outcome::failed(MCPInstaller::codexFailure));
    }

    // The user's symlink and mode stay as they were; the table lands in the linked file.
    void keepsSymlinkAndMode()
    {
        InstallerFixture f;
        const QString target = f.root.filePath("dotfiles/codex.toml");
        writeFile(target, "model = \"o3\"\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QDir().mkpath(MCPInstaller::codexFolder(f.environment));
        QVERIFY(QFile::link(target, f.configPath()));

        QCOMPARE(MCPInstaller::addToCodex(f.environment), Outcome::added());
        QVERIFY(QFileInfo(f.configPath()).isSymLink());
        QCOMPARE(readAll(target), "model = \"o3\"\n\n" + table.toUtf8());
        QCOMPARE(fileMode(target), 0640);
    }
};

QTEST_GUILESS_MAIN(TestMCPInstaller)
#include "tst_mcpinstaller.moc"
