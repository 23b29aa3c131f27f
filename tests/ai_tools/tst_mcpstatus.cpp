#include "FakeBackendSession.h"
#include "MCPStatusService.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Status = MCPStatusService::Status;
using Connection = MCPStatusService::Connection;

namespace {

const QString userId = QStringLiteral("5b1e2c3d-4a5b-6c7d-8e9f-a0b1c2d3e4f5");
const QString cacheKey = QStringLiteral("mcpConnectedToolNames.5B1E2C3D-4A5B-6C7D-8E9F-A0B1C2D3E4F5");
const QString statusPath = QStringLiteral("/rest/v1/rpc/mcp_my_connection_status");
const QString connectionsPath = QStringLiteral("/rest/v1/rpc/mcp_my_connections");
const QString profilesPath = QStringLiteral("/rest/v1/profiles");

QJsonObject connection(const QJsonValue &name, const QJsonValue &lastUsed = QJsonValue::Null)
{
    return {{"client_name", name}, {"last_used_at", lastUsed}};
}

ScriptedResponse failure()
{
    return ScriptedResponse::error(500, "XX000", "down");
}

QDateTime utc(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

struct StatusFixture
{
    FakeBackendSession::Session session{userId};
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath("defaults.ini")};
    std::shared_ptr<QString> user = std::make_shared<QString>(userId);
    MCPStatusService service{environment()};

    MCPStatusService::Environment environment()
    {
        MCPStatusService::Environment e;
        e.backend = [this] { return session.client.get(); };
        e.currentUserId = [user = user] { return *user; };
        e.defaults = [this] { return &defaults; };
        e.clock = &session.clock;
        return e;
    }

    void refresh(bool force = false) { QCoro::waitFor(service.refresh(force)); }
    qsizetype callsTo(const QString &path) const
    {
        return session.fake.requestsTo(path == profilesPath ? "GET" : "POST", path).size();
    }
};

} // namespace

class TestMCPStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayName_data()
    {
        QTest::addColumn<QJsonValue>("clientName");
        QTest::addColumn<QString>("displayName");
        QTest::newRow("plain") << QJsonValue("Cursor") << "Cursor";
        QTest::newRow("blanks around") << QJsonValue(" \tClaude Code \t") << "Claude Code";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "an AI tool";
        QTest::newRow("blank") << QJsonValue("  ") << "an AI tool";
    }
    void displayName()
    {
        QFETCH(QJsonValue, clientName);
        QFETCH(QString, displayName);
        const auto read = Connection::fromJson(connection(clientName));
        QVERIFY(read.has_value());
        QCOMPARE(read->displayName(), displayName);
    }

    // At most one unforced refresh a minute reaches the backend; a forced one always does.
    void throttle()
    {
        StatusFixture f;
        f.session.fake.on("POST", statusPath, ScriptedResponse::json(QJsonArray()));
        f.refresh();
        QCOMPARE(f.callsTo(statusPath), 1);
        QCOMPARE(f.service.lastRefresh(), f.session.clock.now());
        f.session.clock.advance(59'000);
        f.refresh();
        QCOMPARE(f.callsTo(statusPath), 1);
        f.refresh(true);
        QCOMPARE(f.callsTo(statusPath), 2);
        f.session.clock.advance(60'000);
        f.refresh();
        QCOMPARE(f.callsTo(statusPath), 3);

        f.service.setLastRefresh(f.session.clock.now().addSecs(3600)); // in the future
        f.refresh();
        QCOMPARE(f.callsTo(statusPath), 3);
        f.service.reset();
        f.refresh();
        QCOMPARE(f.callsTo(statusPath), 4);
    }

    // The first procedure's list is applied as it is: status in backend order, connections by
    // last use, one per name, and the names cached for the user.
    void appliesConnectionStatus_data()
    {
        QTest::addColumn<QJsonArray>("answer");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QStringList>("connectionNames");
        QTest::addColumn<QStringList>("cache");
        const QString t1 = "2026-01-01T09:00:00Z", t2 = "2026-01-01T10:00:00Z";
        QTest::newRow("empty list") << QJsonArray() << Status::notConnected() << QStringList() << QStringList({"Old"});
        QTest::newRow("names differing by blanks")
            << QJsonArray({connection("Cursor", t1), connection(" Cursor ", t2)})
            << Status::connected({"Cursor"}, utc(t2)) << QStringList({"Cursor"}) << QStringList({"Cursor"});
        QTest::newRow("no client name collapses")
            << QJsonArray({connection(QJsonValue::Null, t1), connection("  ", t2), connection("Codex", t1)})
            << Status::connected({"an AI tool", "Codex"}, utc(t2)) << QStringList({"an AI tool", "Codex"})
            << QStringList({"an AI tool", "Codex"});
        QTest::newRow("most recent first, no time last")
            << QJsonArray({connection("Claude Code"), connection("Cursor", t1), connection("Codex", t2)})
            << Status::connected({"Claude Code", "Cursor", "Codex"}, utc(t2))
            << QStringList({"Codex", "Cursor", "Claude Code"}) << QStringList({"Codex", "Cursor", "Claude Code"});
        QTest::newRow("no times at all")
            << QJsonArray({connection("B"), connection("A")}) << Status::connected({"B", "A"}, std::nullopt)
            << QStringList({"B", "A"}) << QStringList({"B", "A"});
    }
    void appliesConnectionStatus()
    {
        QFETCH(QJsonArray, answer);
        QFETCH(Status, status);
        QFETCH(QStringList, connectionNames);
        QFETCH(QStringList, cache);
        StatusFixture f;
        f.defaults.setStringList(cacheKey, {"Old"});
        f.session.fake.on("POST", statusPath, ScriptedResponse::json(answer));
        f.refresh();
        QCOMPARE(f.service.status(), status);
        QCOMPARE(f.service.connectionNames(), connectionNames);
        QCOMPARE(f.defaults.stringListValue(cacheKey), cache);
        QCOMPARE(f.callsTo(connectionsPath), 0);
        QCOMPARE(f.callsTo(profilesPath), 0);
    }

    // When the first procedure fails: the second one, then the profile's activity columns.
    void fallsBack_data()
    {
        QTest::addColumn<ScriptedResponse>("first");
        QTest::addColumn<ScriptedResponse>("second");
        QTest::addColumn<QJsonValue>("profileRows");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QStringList>("connectionNames");
        const QDateTime now = ManualClock().now();
        const QString days29 = now.addDays(-29).toString(Qt::ISODate);
        const QString days30 = now.addDays(-30).toString(Qt::ISODate);
        const QString earlier = now.addDays(-100).toString(Qt::ISODate);
        const QJsonArray nullColumns{QJsonObject{{"mcp_connected_at", QJsonValue::Null},
                                                 {"mcp_last_tool_call_at", QJsonValue::Null}}};
        const QJsonArray connectedOnly{QJsonObject{{"mcp_connected_at", earlier}, {"mcp_last_tool_call_at", QJsonValue::Null}}};

        QTest::newRow("second lists tools")
            << failure() << ScriptedResponse::json(QJsonArray({connection("Cursor")})) << QJsonValue()
            << Status::connected({"Cursor"}, std::nullopt) << QStringList({"Cursor"});
        QTest::newRow("first null, second lists tools")
            << ScriptedResponse::json(QJsonValue::Null) << ScriptedResponse::json(QJsonArray({connection("Cursor")}))
            << QJsonValue() << Status::connected({"Cursor"}, std::nullopt) << QStringList({"Cursor"});
        QTest::newRow("first undecodable")
            << ScriptedResponse::json(QJsonArray({connection(5)})) << ScriptedResponse::json(QJsonArray({connection("A")}))
            << QJsonValue() << Status::connected({"A"}, std::nullopt) << QStringList({"A"});
        QTest::newRow("second empty, never connected")
            << failure() << ScriptedResponse::json(QJsonArray()) << QJsonValue(nullColumns) << Status::notConnected()
            << QStringList();
        QTest::newRow("second empty, connected once")
            << failure() << ScriptedResponse::json(QJsonArray()) << QJsonValue(connectedOnly) << Status::unknown()
            << QStringList();
        QTest::newRow("second null, never connected")
            << failure() << ScriptedResponse::json(QJsonValue::Null) << QJsonValue(nullColumns) << Status::unknown()
            << QStringList();
        QTest::newRow("both fail, used 29 days ago")
            << failure() << failure()
            << QJsonValue(QJsonArray{QJsonObject{{"mcp_connected_at", earlier}, {"mcp_last_tool_call_at", days29}}})
            << Status::connected({"Codex", "Cursor"}, utc(days29)) << QStringList({"Codex", "Cursor"});
        QTest::newRow("both fail, used 30 days ago")
            << failure() << failure()
            << QJsonValue(QJsonArray{QJsonObject{{"mcp_connected_at", earlier}, {"mcp_last_tool_call_at", days30}}})
            << Status::unknown() << QStringList();
        QTest::newRow("both fail, no profile row")
            << failure() << failure() << QJsonValue(QJsonArray()) << Status::unknown() << QStringList();
        QTest::newRow("both fail, profile read fails")
            << failure() << failure() << QJsonValue() << Status::unknown() << QStringList();
    }
    void fallsBack()
    {
        QFETCH(ScriptedResponse, first);
        QFETCH(ScriptedResponse, second);
        QFETCH(QJsonValue, profileRows);
        QFETCH(Status, status);
        QFETCH(QStringList, connectionNames);
        StatusFixture f;
        f.defaults.setStringList(cacheKey, {"Codex", "Cursor"});
        f.session.fake.on("POST", statusPath, first);
        f.session.fake.on("POST", connectionsPath, second);
        f.session.fake.on("GET", profilesPath, profileRows.isUndefined() ? failure() : ScriptedResponse::json(profileRows));
        f.service.setStatus(Status::connected({"Stale"}, std::nullopt));
        f.refresh();
        QCOMPARE(f.service.status(), status);
        QCOMPARE(f.service.connectionNames(), connectionNames);
        for (const Connection &c : f.service.connections())
            QCOMPARE(c.lastUsedAt, status.lastUsed);
        // Only the procedures' lists are cached; the fallback never writes the cache.
        if (f.callsTo(profilesPath) > 0)
            QCOMPARE(f.defaults.stringListValue(cacheKey), QStringList({"Codex", "Cursor"}));
    }

    void profileQueryWireForm()
    {
        StatusFixture f;
        f.session.fake.on("POST", statusPath, failure());
        f.session.fake.on("POST", connectionsPath, failure());
        f.session.fake.on("GET", profilesPath, ScriptedResponse::json(QJsonArray()));
        f.refresh();
        const QList<RecordedRequest> reads = f.session.fake.requestsTo("GET", profilesPath);
        QCOMPARE(reads.size(), 1);
        QCOMPARE(reads.first().query.queryItemValue("select", QUrl::FullyDecoded), "mcp_connected_at,mcp_last_tool_call_at");
        QCOMPARE(reads.first().query.queryItemValue("id"), "eq.5B1E2C3D-4A5B-6C7D-8E9F-A0B1C2D3E4F5");
        QCOMPARE(reads.first().query.queryItemValue("limit"), "1");
        QCOMPARE(f.session.fake.requestsTo("POST", statusPath).first().body, QByteArray("{}"));
    }

    void signedOutIsUnknown()
    {
        StatusFixture f;
        *f.user = QString();
        f.session.fake.on("POST", statusPath, failure());
        f.session.fake.on("POST", connectionsPath, ScriptedResponse::json(QJsonArray()));
        f.service.setStatus(Status::notConnected());
        f.refresh();
        QCOMPARE(f.service.status(), Status::unknown());
        QVERIFY(f.service.connections().isEmpty());
        QCOMPARE(f.callsTo(profilesPath), 0);
        QVERIFY(f.defaults.value(cacheKey) == std::nullopt);
    }

    // `status` notifies only on a change; every write of `connections` notifies.
    void notifications()
    {
        StatusFixture f;
        f.session.fake.on("POST", statusPath, ScriptedResponse::json(QJsonArray({connection("Cursor")})));
        QSignalSpy status(&f.service, &MCPStatusService::statusChanged);
        QSignalSpy connections(&f.service, &MCPStatusService::connectionsChanged);
        f.refresh(true);
        f.refresh(true);
        QCOMPARE(status.count(), 1);
        QCOMPARE(connections.count(), 2);
    }

    // A result that arrives after the user changed, or after a reset, is dropped: it would
    // show one account's tools to another, or undo the reset.
    void staleResultsAreDropped_data()
    {
        QTest::addColumn<bool>("switchUser");
        QTest::newRow("another user signed in") << true;
        QTest::newRow("reset") << false;
    }
    void staleResultsAreDropped()
    {
        QFETCH(bool, switchUser);
        StatusFixture f;
        f.session.holdRequestsTo(statusPath);
        QObject context;
        bool finished = false;
        QCoro::connect(f.service.refresh(false), &context, [&finished] { finished = true; });
        QTRY_COMPARE(f.session.fake.heldCount(), 1);
        if (switchUser)
            *f.user = QStringLiteral("00000000-0000-4000-8000-000000000002");
        else
            f.service.reset();
        f.session.fake.answerHeld(ScriptedResponse::json(QJsonArray({connection("Cursor")})));
        QTRY_VERIFY(finished);
        QCOMPARE(f.service.status(), Status::unknown());
        QVERIFY(f.service.connections().isEmpty());
        QVERIFY(f.defaults.value(cacheKey) == std::nullopt);
        QVERIFY(f.defaults.value("mcpConnectedToolNames.00000000-0000-4000-8000-000000000002") == std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestMCPStatus)
#include "tst_mcpstatus.moc"
