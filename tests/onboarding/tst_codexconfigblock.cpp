#include "CodexConfigBlock.h"

#include <QTest>

using namespace CodexConfigBlock;

class TestCodexConfigBlock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recognisesTheTable_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<bool>("present");
        QTest::newRow("plain header") << "model = \"x\"\n[mcp_servers.vorla]\nurl = \"u\"\n" << true;
        QTest::newRow("spaces and tabs around") << " \t[mcp_servers.vorla]\t \n" << true;
        QTest::newRow("quoted name") << "[mcp_servers.\"vorla\"]" << true;
        QTest::newRow("CR line ends") << "a = 1\r[mcp_servers.vorla]\rb = 2" << true;
        QTest::newRow("line separator") << QStringLiteral("a = 1\u2028[mcp_servers.vorla]") << true;
        QTest::newRow("comment after header") << "[mcp_servers.vorla] # mine\n" << false;
        QTest::newRow("spaces inside brackets") << "[ mcp_servers.vorla ]\n" << false;
        QTest::newRow("single quotes") << "[mcp_servers.'vorla']\n" << false;
        QTest::newRow("sub-table only") << "[mcp_servers.vorla.env]\n" << false;
        QTest::newRow("other server") << "[mcp_servers.vorla2]\n" << false;
        QTest::newRow("empty") << "" << false;
    }
    void recognisesTheTable()
    {
        QFETCH(QString, config);
        QFETCH(bool, present);
        QCOMPARE(codexConfigHasMCPServer("vorla", config), present);
        QCOMPARE(!codexMCPServerBlock("vorla", "https://mcp.vorla.app/mcp", config).has_value(), present);
    }

    void separators_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("block");
        const QString table = "[mcp_servers.vorla]\nurl = \"https://mcp.vorla.app/mcp\"\n";
        QTest::newRow("empty file") << "" << table;
        QTest::newRow("ends with line feed") << "a = 1\n" << "\n" + table;
        QTest::newRow("no final line feed") << "a = 1" << "\n\n" + table;
        QTest::newRow("ends with CR LF") << "a = 1\r\n" << "\n\n" + table;
    }
    void separators()
    {
        QFETCH(QString, config);
        QFETCH(QString, block);
        QCOMPARE(codexMCPServerBlock("vorla", "https://mcp.vorla.app/mcp", config), std::optional<QString>(block));
    }
};

QTEST_GUILESS_MAIN(TestCodexConfigBlock)
#include "tst_codexconfigblock.moc"
