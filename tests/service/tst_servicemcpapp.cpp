// What the app reads back after a coding tool used the MCP endpoint of the local service:
// the tool's feedback in the profile signals, and the AI tools page's connected state with
// the tool's own name. The app's backend client talks to the real service.

#include "AIToolsContentModel.h"
#include "BackendClient.h"
#include "MCPStatusService.h"
#include "McpTestClient.h"
#include "MemorySessionStorage.h"
#include "ServiceEndpoints.h"
#include "VorlaProfileSignals.h"
#include "AwaitTask.h"

#include <QCoroTask>
#include <QLocale>
#include <QTest>

namespace {

} // namespace

class TestServiceMcpApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void profileSignalsReadTheToolsFeedback();
    void aiToolsPageShowsTheConnectedTool();

private:
    std::unique_ptr<ServiceFixture> m_fixture;
    std::unique_ptr<BackendClient> m_app;
    std::unique_ptr<McpTestClient> m_tool;
    QString m_userId;
};

void TestServiceMcpApp::init()
{
    m_fixture = std::make_unique<ServiceFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    const ServiceFixture::Account ann = m_fixture->signUp(QStringLiteral("ann@example.com"));
    m_userId = ann.id;
    // The tool holds a session of its own, as after its browser sign-in.
    m_tool = std::make_unique<McpTestClient>(*m_fixture, m_fixture->signIn(ann.email).accessToken);
    QVERIFY(m_tool->connect(QStringLiteral("claude-code")));

    ServiceEndpoints endpoints;
    endpoints.backendProjectURL = m_fixture->url();
    endpoints.backendAnonKey = m_fixture->anonKey();
    BackendOptions options;
    options.clock = &m_fixture->clock;
    m_app = std::make_unique<BackendClient>(endpoints, std::make_shared<MemorySessionStorage>(), options);
    const auto signedIn = await(m_app->auth()->signIn(ann.email, QStringLiteral("secret-pass")));
    QVERIFY(signedIn.has_value());
}

void TestServiceMcpApp::cleanup()
{
    m_app.reset();
    m_tool.reset();
    m_fixture.reset();
}

void TestServiceMcpApp::profileSignalsReadTheToolsFeedback()
{
    QCOMPARE(await(VorlaProfileSignals::load(m_app.get(), std::nullopt, std::nullopt)).feedback, 0);
    m_fixture->clock.advance(1000);
    QCOMPARE(m_tool->callTool("record_design_feedback", {{"statement", "Prefers calm, dense tables."}})["isError"].toBool(), false);
    m_fixture->clock.advance(1000);
    // Said in passing, not for the profile.
    m_tool->callTool("record_design_feedback", {{"statement", "Just testing the tool."}, {"use_for_profile", false}});

    const VorlaProfileSignals read = await(VorlaProfileSignals::load(m_app.get(), std::nullopt, std::nullopt));
    QVERIFY(read.loaded);
    QCOMPARE(read.feedback, 1);
    QCOMPARE(read.latestFeedback, QStringLiteral("Prefers calm, dense tables."));
}

void TestServiceMcpApp::aiToolsPageShowsTheConnectedTool()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MCPStatusService::Environment environment;
    environment.backend = [this] { return m_app.get(); };
    environment.currentUserId = [this] { return m_userId; };
    environment.defaults = [] { return nullptr; };
    environment.clock = &m_fixture->clock;
    MCPStatusService status(environment);
    AIToolsContentModel::Environment pageEnvironment;
    pageEnvironment.clock = &m_fixture->clock;
    pageEnvironment.mcpHost = m_fixture->url();
    AIToolsContentModel page(pageEnvironment);
    page.setMcp(&status);

    // Connected at the protocol level is not yet use.
    await(status.refresh(true));
    QCOMPARE(status.statusKind(), MCPStatusService::StatusKind::NotConnected);
    QCOMPARE(page.cardTitle(), QStringLiteral("Connect your first AI tool"));

    m_tool->callTool("get_design_profile");
    m_fixture->clock.advance(5 * 60 * 1000);
    await(status.refresh(true));
    QCOMPARE(status.statusKind(), MCPStatusService::StatusKind::Connected);
    QCOMPARE(status.connectedNames(), QStringList{QStringLiteral("claude-code")});
    QVERIFY(page.isConnected());
    QCOMPARE(page.cardTitle(), QStringLiteral("Connected to claude-code"));
    QCOMPARE(page.cardSubtitle(), QStringLiteral("Last used 5 minutes ago"));
}

QTEST_GUILESS_MAIN(TestServiceMcpApp)
#include "tst_servicemcpapp.moc"
