#include "ConnectFixtures.h"
#include "MCPClientGuide.h"
#include "OnboardingConnectStepModel.h"

#include <QFileInfo>
#include <QTest>

using ConnectFixtures::Outside;

namespace {

const QString serverURL = QStringLiteral("https://mcp.vorla.app/mcp");

struct StepFixture
{
    Outside outside;
    std::unique_ptr<OnboardingConnectStepModel> step;

    explicit StepFixture(bool preview = false)
    {
        OnboardingConnectStepModel::Environment environment;
        environment.clock = &outside.clock;
        environment.installer = outside.installer;
        environment.openAppLink = outside.openAppLink();
        step = std::make_unique<OnboardingConnectStepModel>(environment);
        step->setIsPreview(preview);
    }

    QVariantMap card() const { return step->card(); }
    QVariantMap action() const { return card().value("action").toMap(); }
    // The action's kind and install state; -1 where the map holds none.
    OnboardingConnectStepModel::ActionKind actionKind() const
    {
        return OnboardingConnectStepModel::ActionKind(action().value("kind", -1).toInt());
    }
    OnboardingConnectStepModel::InstallState installState() const
    {
        return OnboardingConnectStepModel::InstallState(action().value("state", -1).toInt());
    }
    QString configPath() const { return MCPInstaller::codexConfigPath(outside.installer); }
};

QVariantList snippets(std::initializer_list<std::pair<QString, bool>> list)
{
    QVariantList out;
    for (const auto &[text, mono] : list)
        out << QVariantMap{{"text", text}, {"monospaced", mono}};
    return out;
}

} // namespace

class TestConnectStep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepRowSplitsSnippets_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<QVariantList>("snippets");
        const MCPClientGuide codex = *MCPClientGuide::find("codex");
        QTest::newRow("command on its own line") << codex.steps.at(0) << "Add the server in Terminal:"
                                                 << snippets({{"codex mcp add vorla --url " + serverURL, true}});
        QTest::newRow("example prompt") << codex.steps.at(2) << "Start a new Codex session, check /mcp, and ask:"
                                        << snippets({{MCPClientGuide::examplePrompt, false}});
        const QString withURL = MCPClientGuide::find("chatgpt")->steps.at(2);
        QTest::newRow("server address") << withURL << withURL << snippets({{serverURL, true}});
        QTest::newRow("plain") << "Sign in with your Vorla account when prompted."
                               << "Sign in with your Vorla account when prompted." << QVariantList();
        QTest::newRow("closing quote before opening") << "a ” b “ c" << "a ” b" << QVariantList();
        QTest::newRow("single-quoted prompt stays in the text")
            << "Try: ‘Use my Vorla profile.’" << "Try: ‘Use my Vorla profile.’" << QVariantList();
    }
    void stepRowSplitsSnippets()
    {
        QFETCH(QString, step);
        QFETCH(QString, instruction);
        QFETCH(QVariantList, snippets);
        const QVariantMap row = OnboardingConnectStepModel::stepRow(step, serverURL);
        QCOMPARE(row.value("instruction").toString(), instruction);
        QCOMPARE(row.value("snippets").toList(), snippets);
    }

    void examplePromptsNameTheCollection()
    {
        StepFixture f;
        QCOMPARE(f.step->examplePrompts().first(), "Use my “My first collection” on Vorla as reference for this screen.");
        f.step->setCollectionName("Checkout ideas");
        QCOMPARE(f.step->examplePrompts(),
                 QStringList({"Use my “Checkout ideas” on Vorla as reference for this screen.",
                              "Search my saved designs for typography that fits this project.",
                              "Design this settings page the way I like it, using my Vorla profile."}));
    }

    // Tiles toggle; menu items select; the more tile shows the guide chosen from the menu.
    void selection()
    {
        StepFixture f;
        f.step->stepShown();
        QCOMPARE(f.step->primaryGuides().size(), 4);
        QCOMPARE(f.step->moreGuides().size(), 4);
        f.step->toggle("cursor");
        QCOMPARE(f.step->selectedID(), "cursor");
        QCOMPARE(f.card().value("title").toString(), "Open Cursor to connect");
        QCOMPARE(f.card().value("subtitle").toString(),
                 "Cursor will ask to install the server. Review it, then sign in to Vorla to approve access.");
        f.step->toggle("cursor");
        QCOMPARE(f.step->selectedID(), QString());
        QVERIFY(f.card().isEmpty());
        f.step->choose("codex");
        QCOMPARE(f.step->moreTile().value("shortName").toString(), "Codex CLI");
        f.step->choose("codex");
        f.step->toggle("chatgpt");
        QVERIFY(f.step->moreTile().isEmpty());
        QCOMPARE(f.outside.events(),
                 QStringList({"collect_step_viewed source=macos_collect_onboarding step=connect",
                              "collect_mcp_connect_clicked source=macos_collect_onboarding client=cursor action=select",
                              "collect_mcp_connect_clicked source=macos_collect_onboarding client=codex action=select",
                              "collect_mcp_connect_clicked source=macos_collect_onboarding client=codex action=select",
                              "collect_mcp_connect_clicked source=macos_collect_onboarding client=chatgpt action=select"}));
    }

    // Without the tools the cards offer their copy actions.
    void cardsWithoutTools_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<OnboardingConnectStepModel::ActionKind>("kind");
        QTest::addColumn<QString>("label");
        using Kind = OnboardingConnectStepModel::ActionKind;
        QTest::addColumn<QString>("text");
        QTest::newRow("codex desktop") << "codex-desktop" << "Connect in Codex / ChatGPT desktop" << Kind::Copy
                                       << "Copy server URL" << serverURL;
        QTest::newRow("codex cli") << "codex" << "Connect in Codex CLI" << Kind::Copy << "Copy add command"
                                   << "codex mcp add vorla --url " + serverURL;
        QTest::newRow("claude code") << "claude-code" << "Connect in Claude Code" << Kind::Copy << "Copy command"
                                     << "claude mcp add --transport http vorla " + serverURL;
        QTest::newRow("claude desktop") << "claude-desktop" << "Connect in Claude Desktop" << Kind::OpenSettings
                                        << "Copy address & open Claude" << QString();
        QTest::newRow("cursor") << "cursor" << "Open Cursor to connect" << Kind::Deeplink << "Add to Cursor"
                                << MCPClientGuide::cursorInstallURL().toString(QUrl::FullyEncoded);
    }
    void cardsWithoutTools()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(OnboardingConnectStepModel::ActionKind, kind);
        QFETCH(QString, label);
        QFETCH(QString, text);
        StepFixture f;
        f.step->stepShown();
        f.step->toggle(id);
        QCOMPARE(f.card().value("title").toString(), title);
        QCOMPARE(f.actionKind(), kind);
        QCOMPARE(f.action().value("label").toString(), label);
        QCOMPARE(f.action().value("text").toString(), text);
    }

    // Preview: every one-click install is offered and succeeds after half a second; nothing is
    // recorded and no file is written.
    void previewInstalls()
    {
        StepFixture f(true);
        f.step->stepShown();
        f.step->toggle("codex-desktop");
        QCOMPARE(f.card().value("title").toString(), "Add Vorla to Codex");
        QCOMPARE(f.card().value("subtitle").toString(),
                 "One click adds Vorla on this computer. Then you’ll sign in to Vorla to approve access.");
        QCOMPARE(f.action().value("label").toString(), "Add to Codex");
        f.step->install("codex-desktop");
        QCOMPARE(f.action().value("busy").toBool(), true);
        QCOMPARE(f.action().value("enabled").toBool(), false);
        f.step->toggle("claude-code");
        QCOMPARE(f.installState(), OnboardingConnectStepModel::InstallState::None);
        QCOMPARE(f.action().value("enabled").toBool(), false); // another install runs
        QCOMPARE(f.action().value("busy").toBool(), false);
        f.outside.clock.advance(499);
        QCOMPARE(f.step->installing(), "codex-desktop");
        f.outside.clock.advance(1);
        QTRY_COMPARE(f.step->installing(), QString());
        f.step->toggle("codex-desktop");
        QCOMPARE(f.installState(), OnboardingConnectStepModel::InstallState::Added);
        QCOMPARE(f.action().value("label").toString(), "Added to Codex");
        QCOMPARE(f.action().value("hint").toString(),
                 "Restart Codex, then select Authenticate next to vorla in Settings → MCP servers to sign in.");
        QCOMPARE(f.action().value("showOpenCodex").toBool(), false);
        QVERIFY(!QFileInfo::exists(MCPInstaller::codexFolder(f.outside.installer)));
        QVERIFY(f.outside.events().isEmpty());
    }

    // Live Codex install: the file gets the table; the other Codex card reads it as added.
    void codexInstall()
    {
        StepFixture f;
        QDir().mkpath(MCPInstaller::codexFolder(f.outside.installer));
        f.step->stepShown();
        f.step->toggle("codex-desktop");
        QTRY_COMPARE(f.actionKind(), OnboardingConnectStepModel::ActionKind::Install);
        f.step->install("codex-desktop");
        QTRY_COMPARE(f.installState(), OnboardingConnectStepModel::InstallState::Added);
        QVERIFY(MCPInstaller::isAddedToCodex(f.outside.installer));
        f.step->choose("codex");
        QTRY_COMPARE(f.installState(), OnboardingConnectStepModel::InstallState::AlreadyAdded);
        QCOMPARE(f.action().value("label").toString(), "Vorla is already in Codex CLI");
        QVERIFY(f.outside.events().contains(
            "collect_mcp_connect_clicked source=macos_collect_onboarding client=codex-desktop action=install"));
    }

    // A failed Claude Code install shows the sentence and offers the copy command instead.
    void claudeCodeInstallOutcomes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<OnboardingConnectStepModel::InstallState>("state");
        QTest::addColumn<QString>("action");
        using State = OnboardingConnectStepModel::InstallState;
        QTest::newRow("added") << QByteArray("exit 0") << State::Added << "install";
        QTest::newRow("already there") << QByteArray("echo 'already exists'; exit 1") << State::AlreadyAdded << "install_existing";
        QTest::newRow("failed") << QByteArray("exit 3") << State::Failed << "install_failed";
    }
    void claudeCodeInstallOutcomes()
    {
        QFETCH(QByteArray, body);
        QFETCH(OnboardingConnectStepModel::InstallState, state);
        QFETCH(QString, action);
        StepFixture f;
        f.outside.addClaude(body);
        f.step->stepShown();
        QTRY_VERIFY(f.step->hasClaudeCode());
        f.step->toggle("claude-code");
        f.step->install("claude-code");
        QTRY_COMPARE(f.installState(), state);
        QVERIFY(f.outside.events().contains(
            "collect_mcp_connect_clicked source=macos_collect_onboarding client=claude-code action=" + action));
        if (state == OnboardingConnectStepModel::InstallState::Failed) {
            QCOMPARE(f.action().value("message").toString(), MCPInstaller::claudeFailure);
            QCOMPARE(f.action().value("fallback").toMap().value("label").toString(), "Copy command");
        } else {
            QCOMPARE(f.action().value("hint").toString(),
                     "In Claude Code, run /mcp and choose vorla to sign in. It’s available in every project.");
        }
    }

    // The copied text holds for 2 seconds after its own copy; a newer copy takes over.
    void copyFeedback()
    {
        StepFixture f;
        f.step->copy("first", "codex");
        QCOMPARE(f.step->copied(), "first");
        f.outside.clock.advance(1000);
        f.step->copy("second", QString());
        f.outside.clock.advance(1000);
        QCOMPARE(f.step->copied(), "second");
        f.outside.clock.advance(999);
        QCOMPARE(f.step->copied(), "second");
        f.outside.clock.advance(1);
        QTRY_COMPARE(f.step->copied(), QString());
        QCOMPARE(f.outside.pasteboard.texts(), QStringList({"first", "second"}));
        QCOMPARE(f.outside.events(),
                 QStringList({"collect_mcp_connect_clicked source=macos_collect_onboarding client=codex action=copy_setup",
                              "collect_mcp_connect_clicked source=macos_collect_onboarding client=unknown action=copy_setup"}));
    }

    void openSettingsAndDeeplink()
    {
        StepFixture f;
        f.step->toggle("claude-desktop");
        f.step->openSettings("claude-desktop");
        QCOMPARE(f.outside.pasteboard.texts(), QStringList({serverURL}));
        QCOMPARE(f.action().value("label").toString(), "Address copied");
        f.step->toggle("chatgpt");
        f.step->openSettings("chatgpt");
        f.step->openDeeplink("cursor");
        QCOMPARE(f.outside.links.opened(), QList<QUrl>({OnboardingConnectStepModel::claudeConnectorsURL,
                                                        OnboardingConnectStepModel::chatGPTSettingsURL}));
        QCOMPARE(*f.outside.appLinks, QList<QUrl>({MCPClientGuide::cursorInstallURL()}));
        const QStringList events = f.outside.events();
        QCOMPARE(events.mid(1, 2),
                 QStringList({"collect_mcp_connect_clicked source=macos_collect_onboarding client=claude-desktop action=copy_setup",
                              "collect_mcp_connect_clicked source=macos_collect_onboarding client=claude-desktop action=open_settings"}));
        QCOMPARE(events.last(), "collect_mcp_connect_clicked source=macos_collect_onboarding client=cursor action=deeplink");
    }
};

QTEST_GUILESS_MAIN(TestConnectStep)
#include "tst_connectstep.moc"
