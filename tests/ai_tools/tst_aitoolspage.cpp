#include "AIToolsContentModel.h"
#include "ConnectFixtures.h"

#include <QLocale>
#include <QTest>

using ConnectFixtures::Outside;
using Status = MCPStatusService::Status;

namespace {

struct PageFixture
{
    Outside outside;
    MCPStatusService mcp{statusEnvironment()};
    std::unique_ptr<AIToolsContentModel> page;

    explicit PageFixture(const QUrl &webHost = QUrl("https://vorla.app"))
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        AIToolsContentModel::Environment environment;
        environment.clock = &outside.clock;
        environment.webHost = webHost;
        environment.mcpHost = QUrl("https://mcp.vorla.app/");
        page = std::make_unique<AIToolsContentModel>(environment);
        page->setMcp(&mcp);
    }

    MCPStatusService::Environment statusEnvironment()
    {
        MCPStatusService::Environment e;
        e.backend = [] { return nullptr; };
        e.currentUserId = [] { return QString(); };
        e.defaults = [] { return nullptr; };
        e.clock = &outside.clock;
        return e;
    }

    QStringList connectedTools() const
    {
        QStringList names;
        for (const QVariant &row : page->toolRows()) {
            if (row.toMap().value("connected").toBool())
                names << row.toMap().value("name").toString();
        }
        return names;
    }
};

} // namespace

class TestAIToolsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void connectionCard_data()
    {
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("connected");
        const QString takes = "Takes about a minute. Sign in to Vorla from your tool and it can use your library.";
        const QDateTime now = ManualClock().now();
        QTest::newRow("unknown") << Status::unknown() << "Connect an AI tool" << takes << false;
        QTest::newRow("not connected") << Status::notConnected() << "Connect your first AI tool" << takes << false;
        QTest::newRow("two tools, never used")
            << Status::connected({"Claude Code", "Cursor"}, std::nullopt) << "Connected to Claude Code and Cursor"
            << "Your tools can read your vorla whenever you ask." << true;
        QTest::newRow("three tools, used") << Status::connected({"A", "B", "C"}, now.addSecs(-300))
                                           << "Connected to A, B, and C" << "Last used 5 minutes ago" << true;
        QTest::newRow("used yesterday") << Status::connected({"Codex"}, now.addDays(-1)) << "Connected to Codex"
                                        << "Last used yesterday" << true;
        QTest::newRow("no names") << Status::connected({}, std::nullopt) << "Vorla is connected"
                                  << "Your tools can read your vorla whenever you ask." << true;
    }
    void connectionCard()
    {
        QFETCH(Status, status);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(bool, connected);
        PageFixture f;
        f.mcp.setStatus(status);
        QCOMPARE(f.page->cardTitle(), title);
        QCOMPARE(f.page->cardSubtitle(), subtitle);
        QCOMPARE(f.page->isConnected(), connected);
    }

    // Each row tests the lower-cased client names on its own.
    void toolRowsMatchClientNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("Claude Code") << QStringList{"Claude Code"} << QStringList{"Claude Code"};
        QTest::newRow("claude-code") << QStringList{"claude-code (vscode)"} << QStringList{"Claude Code"};
        QTest::newRow("Claude app") << QStringList{"Claude"} << QStringList{"Claude"};
        QTest::newRow("run together") << QStringList{"ClaudeCode"} << QStringList{};
        QTest::newRow("codex via openai") << QStringList{"Codex (OpenAI)"} << QStringList{"Codex", "ChatGPT"};
        QTest::newRow("capitals") << QStringList{"WINDSURF", "CURSOR"} << QStringList{"Cursor", "Windsurf"};
        QTest::newRow("unnamed client") << QStringList{"an AI tool"} << QStringList{};
    }
    void toolRowsMatchClientNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, marked);
        PageFixture f;
        f.mcp.setStatus(Status::connected(names, std::nullopt));
        QCOMPARE(f.connectedTools(), marked);
        f.mcp.setStatus(Status::notConnected());
        QCOMPARE(f.connectedTools(), QStringList());
    }

    // One "Copied" for the whole page; the server address is the bare host.
    void copyFeedback()
    {
        PageFixture f;
        QCOMPARE(f.page->mcpHostURL(), "https://mcp.vorla.app");
        f.page->copy(f.page->mcpHostURL());
        QCOMPARE(f.page->copiedText(), "https://mcp.vorla.app");
        f.outside.clock.advance(1000);
        const QVariantMap example = f.page->exampleRows().at(1).toMap();
        f.page->copyPrompt(example.value("title").toString(), example.value("prompt").toString());
        QCOMPARE(f.page->copiedText(), example.value("prompt").toString());
        f.outside.clock.advance(1000);
        QCOMPARE(f.page->copiedText(), example.value("prompt").toString());
        f.outside.clock.advance(1000);
        QTRY_COMPARE(f.page->copiedText(), QString());
        QCOMPARE(f.outside.pasteboard.texts(), QStringList({"https://mcp.vorla.app", example.value("prompt").toString()}));
        QCOMPARE(f.outside.events(), QStringList({"mcp_prompt_copied prompt=Build from a collection"}));
    }

    void actionsOpenPagesAndRecord()
    {
        PageFixture f;
        f.page->connectClicked();
        f.page->manageClicked();
        f.page->setUpClicked(3);
        f.page->openWebPage("not a url");
        QCOMPARE(f.outside.links.opened(), QList<QUrl>({QUrl("https://vorla.app/product/mcp"),
                                                        QUrl("https://vorla.app/account/integrations"),
                                                        QUrl("https://vorla.app/product/mcp")}));
        QCOMPARE(f.outside.events(), QStringList({"mcp_connect_clicked source=ai_tools", "mcp_manage_clicked source=ai_tools",
                                                  "mcp_connect_clicked source=ai_tools_row tool=Claude"}));
    }

    // The local service speaks http on its own port: its pages open there, not over https.
    void pagesOfTheLocalServiceKeepItsSchemeAndPort()
    {
        PageFixture f(QUrl("http://127.0.0.1:54321"));
        f.page->connectClicked();
        f.page->manageClicked();
        QCOMPARE(f.outside.links.opened(), QList<QUrl>({QUrl("http://127.0.0.1:54321/product/mcp"),
                                                        QUrl("http://127.0.0.1:54321/account/integrations")}));
    }

    void capabilitiesFollowTheProfile()
    {
        PageFixture f;
        QCOMPARE(f.page->capabilityRows().first().toMap().value("detail").toString(),
                 "Save a few references, then generate your profile in My Vorla.");
        f.page->setHasProfile(true);
        QCOMPARE(f.page->capabilityRows().first().toMap().value("detail").toString(),
                 "Preferences and task-specific direction that explain what you like.");
        QCOMPARE(f.page->capabilityRows().size(), 5);
        QCOMPARE(f.page->footnote(), "Skill files exported to this computer are managed in Settings. "
                                     "A skill file doesn’t mean a tool is connected.");
    }

    // Shown: an unforced refresh (held back within a minute); becoming active: a forced one.
    void refreshesWhenShownAndActivated()
    {
        PageFixture f;
        f.page->shown();
        QTRY_VERIFY(f.mcp.lastRefresh().has_value());
        const QDateTime first = *f.mcp.lastRefresh();
        f.outside.clock.advance(10'000);
        f.page->shown();
        QCoreApplication::processEvents();
        QCOMPARE(*f.mcp.lastRefresh(), first);
        f.page->applicationBecameActive();
        QTRY_COMPARE(*f.mcp.lastRefresh(), f.outside.clock.now());
    }
};

QTEST_GUILESS_MAIN(TestAIToolsPage)
#include "tst_aitoolspage.moc"
