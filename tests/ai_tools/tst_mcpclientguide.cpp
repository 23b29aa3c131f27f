#include "FigmaMark.h"
#include "MCPClientGuide.h"

#include <QTest>
#include <QUrlQuery>

class TestMCPClientGuide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogue()
    {
        QStringList ids, names, shortNames, footnoted;
        for (const MCPClientGuide &guide : MCPClientGuide::all()) {
            ids << guide.id;
            names << guide.name;
            shortNames << guide.shortName;
            if (guide.footnote)
                footnoted << guide.id;
        }
        QCOMPARE(ids, QStringList({"codex-desktop", "chatgpt", "cursor", "claude-code", "claude-desktop", "codex",
                                   "figma-make", "any"}));
        QCOMPARE(names, QStringList({"Codex / ChatGPT desktop", "ChatGPT web", "Cursor", "Claude Code", "Claude Desktop",
                                     "Codex CLI", "Figma", "Any MCP client"}));
        QCOMPARE(shortNames,
                 QStringList({"Codex", "ChatGPT", "Cursor", "Claude Code", "Claude", "Codex CLI", "Figma", "Other"}));
        QCOMPARE(footnoted, QStringList({"codex-desktop", "chatgpt", "codex"}));

        const MCPClientGuide desktop = *MCPClientGuide::find("codex-desktop");
        const MCPClientGuide cli = *MCPClientGuide::find("codex");
        QCOMPARE(desktop.logoAsset, cli.logoAsset);
        QCOMPARE(desktop.badgeForeground, QColor(0x39, 0x41, 0xff));
        QCOMPARE(cli.badgeBackground, QColor(Qt::white));
        QCOMPARE(MCPClientGuide::find("figma-make")->logo, MCPClientGuide::LogoKind::Figma);
        QCOMPARE(MCPClientGuide::find("any")->badgeBackground, QColor(0x2a, 0x2a, 0x2a));
        QVERIFY(!MCPClientGuide::find("nope"));
    }

    void installActions()
    {
        const MCPClientGuide claudeCode = *MCPClientGuide::find("claude-code");
        QCOMPARE(claudeCode.install.kind, MCPClientGuide::InstallKind::copyCommand);
        QCOMPARE(claudeCode.install.label, "Copy command");
        QCOMPARE(claudeCode.install.text, "claude mcp add --transport http vorla https://mcp.vorla.app/mcp");
        const MCPClientGuide codex = *MCPClientGuide::find("codex");
        QCOMPARE(codex.install.label, "Copy add command");
        QCOMPARE(codex.install.text, "codex mcp add vorla --url https://mcp.vorla.app/mcp");
        const MCPClientGuide cursor = *MCPClientGuide::find("cursor");
        QCOMPARE(cursor.install.kind, MCPClientGuide::InstallKind::deeplink);
        QCOMPARE(cursor.install.label, "Add to Cursor");
        QCOMPARE(cursor.install.text, MCPClientGuide::cursorInstallURL().toString(QUrl::FullyEncoded));
    }

    // Commands stand on their own line; the address and the example prompt appear in full.
    void stepsCarryAddressesAndCommands()
    {
        const MCPClientGuide codex = *MCPClientGuide::find("codex");
        QCOMPARE(codex.steps.at(0), "Add the server in Terminal:\ncodex mcp add vorla --url https://mcp.vorla.app/mcp");
        QCOMPARE(codex.steps.at(1), "Sign in to Vorla in your browser:\ncodex mcp login vorla");
        QCOMPARE(codex.steps.at(2), "Start a new Codex session, check /mcp, and ask: “" + MCPClientGuide::examplePrompt + "”");
        QCOMPARE(*codex.footnote, "Requires Codex CLI with remote MCP OAuth support. If vorla is already configured, "
                                  "skip the add command and run the login command.");
        QCOMPARE(MCPClientGuide::find("claude-desktop")->steps.at(1),
                 "Paste https://mcp.vorla.app/mcp into ‘Remote MCP server URL’, then click Add.");
        QCOMPARE(MCPClientGuide::find("codex-desktop")->steps.at(1),
                 "Name the server vorla, choose Streamable HTTP, and paste https://mcp.vorla.app/mcp. Save and select Restart.");
        QCOMPARE(MCPClientGuide::find("any")->steps.at(1),
                 "Use https://mcp.vorla.app/mcp as the URL with OAuth or Streamable HTTP.");
        for (const MCPClientGuide &guide : MCPClientGuide::all()) {
            for (const QString &step : guide.steps)
                QCOMPARE(step.count('\n'), guide.id == "codex" && !step.startsWith("Start") ? 1 : 0);
        }
    }

    void cursorInstallLink()
    {
        const QUrl link = MCPClientGuide::cursorInstallURL();
        QVERIFY(link.isValid());
        QCOMPARE(link.scheme(), "cursor");
        QCOMPARE(link.host(), "anysphere.cursor-deeplink");
        QCOMPARE(link.path(), "/mcp/install");
        const QUrlQuery query(link);
        QCOMPARE(query.queryItems().first().first, "name");
        QCOMPARE(query.queryItemValue("name"), "vorla");
        const QString config = query.queryItemValue("config");
        QVERIFY(!config.contains('+') && !config.contains('/') && !config.contains('='));
        QString standard = config;
        standard.replace('-', '+').replace('_', '/');
        while (standard.size() % 4)
            standard += '=';
        QCOMPARE(QByteArray::fromBase64(standard.toLatin1()), QByteArray("{\"url\":\"https://mcp.vorla.app/mcp\"}"));
    }

    void figmaMarkKeepsItsProportions_data()
    {
        QTest::addColumn<QSizeF>("offered");
        QTest::addColumn<QRectF>("frame");
        QTest::newRow("30 wide") << QSizeF(30, 45) << QRectF(0, 0, 30, 45);
        QTest::newRow("taller than 2:3") << QSizeF(30, 60) << QRectF(0, 7.5, 30, 45);
        QTest::newRow("wider than 2:3") << QSizeF(40, 30) << QRectF(10, 0, 20, 30);
    }
    void figmaMarkKeepsItsProportions()
    {
        QFETCH(QSizeF, offered);
        QFETCH(QRectF, frame);
        QCOMPARE(FigmaMark::frame(offered), frame);
        const QList<FigmaMark::Shape> shapes = FigmaMark::shapes(offered);
        QCOMPARE(shapes.size(), 5);
        const qreal cell = frame.width() / 2;
        const QPointF cells[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(shapes.at(i).rect, QRectF(frame.topLeft() + cells[i] * cell, QSizeF(cell, cell)));
        QCOMPARE(shapes.at(0).color, QColor(0xf2, 0x4e, 0x1e));
        QCOMPARE(shapes.at(3).ellipse, true);
        QCOMPARE(shapes.at(4).roundedCorners, FigmaMark::TopLeft | FigmaMark::BottomRight | FigmaMark::BottomLeft);
        QCOMPARE(shapes.at(4).color, QColor(0x0a, 0xcf, 0x83));
    }
};

QTEST_GUILESS_MAIN(TestMCPClientGuide)
#include "tst_mcpclientguide.moc"
