// The MCP endpoint of the local service, spoken to as a coding tool does: JSON-RPC over POST
// on /mcp with a bearer token and a session, the tools over the caller's own designs, the
// errors of bad calls, and what the AI tools page reads back about the connection.

#include "McpTestClient.h"
#include "ServiceDatabase.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <QUrlQuery>

namespace {

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString designId(int n)
{
    return QStringLiteral("5a000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

QStringList namesOf(const QJsonArray &items)
{
    QStringList names;
    for (const QJsonValue &item : items)
        names.append(item[QLatin1String("name")].toString());
    return names;
}

constexpr auto verifier = "tool-verifier-0123456789-0123456789-0123456789-abcdef";
const QByteArray callback = "http://127.0.0.1:33418/callback";
const HttpHeaders formHeaders{{"Content-Type", "application/x-www-form-urlencoded"}};

QByteArray challengeOf(const QByteArray &code)
{
    return QCryptographicHash::hash(code, QCryptographicHash::Sha256).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray formBody(const QList<QPair<QString, QString>> &fields)
{
    QByteArray body;
    for (const auto &[key, value] : fields)
        body += (body.isEmpty() ? "" : "&") + key.toLatin1() + '=' + QUrl::toPercentEncoding(value);
    return body;
}

} // namespace

class TestServiceMcp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void initializeOpensASessionAndListsTheTools();
    void negotiatesTheProtocolVersion_data();
    void negotiatesTheProtocolVersion();
    void refusesCallersWithoutAValidToken();
    void sessionsBelongToOneAccount();
    void readsTheDesignProfile();
    void searchesOwnDesignsAndSaves();
    void readsOneDesignItMaySee();
    void readsAReferenceWithOnlyTheCallersNotes_data();
    void readsAReferenceWithOnlyTheCallersNotes();
    void recordsFeedbackAndTheConnection();
    void readsOwnJudgmentsAsFarAsShared_data();
    void readsOwnJudgmentsAsFarAsShared();
    void judgedDesignShowsWhileItMayBeSeen();
    void refusesBadCalls_data();
    void refusesBadCalls();
    void publishesTheAuthorizationDocuments();
    void authorizesAToolWithPkce();
    void refusesUnsafeAuthorizations_data();
    void refusesUnsafeAuthorizations();
    void keepsEachSignInToItsRoute_data();
    void keepsEachSignInToItsRoute();

private:
    // Registers a tool with `redirects`; its client id (empty when refused).
    QString registerTool(const QJsonArray &redirects);
    // Authorize, sign in as Ann and come back: the callback address the browser is sent to.
    QUrl signInThroughTheBrowser(const QString &clientId, const QByteArray &state);
    // One JSON-RPC message to /mcp as `account`, in `session` when given.
    HttpAnswer post(const QJsonObject &message, const ServiceFixture::Account &account, const QByteArray &session = {});
    // initialize as `client`; the session id.
    QByteArray connect(const ServiceFixture::Account &account, const QString &client = QStringLiteral("claude-code"));
    // A tools/call answered with a result: the result.
    const QJsonObject callTool(const QString &name, const QJsonObject &arguments, const QByteArray &session,
                         const ServiceFixture::Account *account = nullptr);
    void addDesign(const ServiceFixture::Account &owner, int n, const QJsonObject &fields);
    bool exec(const QString &sql, const QVariantList &params = {});

    std::unique_ptr<ServiceFixture> m_fixture;
    ServiceFixture::Account m_ann, m_bob;
};

void TestServiceMcp::init()
{
    m_fixture = std::make_unique<ServiceFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    m_ann = m_fixture->signUp(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass"), QStringLiteral("ann"));
    m_bob = m_fixture->signUp(QStringLiteral("bob@example.com"), QStringLiteral("secret-pass"), QStringLiteral("bob"));
}

HttpAnswer TestServiceMcp::post(const QJsonObject &message, const ServiceFixture::Account &account, const QByteArray &session)
{
    McpTestClient client(*m_fixture, account.accessToken);
    client.session = session;
    return client.post(message);
}

QByteArray TestServiceMcp::connect(const ServiceFixture::Account &account, const QString &client)
{
    McpTestClient tool(*m_fixture, account.accessToken);
    return tool.connect(client) ? tool.session : QByteArray();
}

const QJsonObject TestServiceMcp::callTool(const QString &name, const QJsonObject &arguments, const QByteArray &session,
                                     const ServiceFixture::Account *account)
{
    McpTestClient client(*m_fixture, (account ? *account : m_ann).accessToken);
    client.session = session;
    return client.callTool(name, arguments);
}

void TestServiceMcp::addDesign(const ServiceFixture::Account &owner, int n, const QJsonObject &fields)
{
    m_fixture->clock.advance(1000);
    QJsonObject row{{"id", designId(n)}, {"user_id", owner.id}, {"category_name", "Dashboard"}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row.insert(it.key(), it.value());
    QCOMPARE(m_fixture->rest("POST", "samples", &owner, json(row)).status, 201);
}

bool TestServiceMcp::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = m_fixture->service->database().prepare(sql, params);
    return query.exec();
}

void TestServiceMcp::initializeOpensASessionAndListsTheTools()
{
    const HttpAnswer answer = post({{"jsonrpc", "2.0"},
                                    {"id", "init-1"},
                                    {"method", "initialize"},
                                    {"params", QJsonObject{{"protocolVersion", "2025-06-18"},
                                                           {"capabilities", QJsonObject{}},
                                                           {"clientInfo", QJsonObject{{"name", "claude-code"}, {"version", "2.0"}}}}}},
                                   m_ann);
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.header("Content-Type").startsWith("application/json"));
    const QByteArray session = answer.header("Mcp-Session-Id");
    QVERIFY(session.size() >= 32);
    const QJsonObject reply = answer.json().toObject();
    QCOMPARE(reply["jsonrpc"].toString(), "2.0");
    QCOMPARE(reply["id"].toString(), "init-1");
    const QJsonObject result = reply["result"].toObject();
    QCOMPARE(result["protocolVersion"].toString(), "2025-06-18");
    QCOMPARE(result["serverInfo"]["name"].toString(), "vorla");
    QVERIFY(result["capabilities"]["tools"].isObject());

    const HttpAnswer initialized = post({{"jsonrpc", "2.0"}, {"method", "notifications/initialized"}}, m_ann, session);
    QCOMPARE(initialized.status, 202);
    QVERIFY(initialized.body.isEmpty());
    const HttpAnswer ping = post({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "ping"}}, m_ann, session);
    QCOMPARE(ping.json().toObject(), (QJsonObject{{"jsonrpc", "2.0"}, {"id", 2}, {"result", QJsonObject{}}}));

    const QJsonArray tools = post({{"jsonrpc", "2.0"}, {"id", 3}, {"method", "tools/list"}}, m_ann, session)
                                 .json()["result"]["tools"]
                                 .toArray();
    QCOMPARE(namesOf(tools), QStringList({"get_design_profile", "search_designs", "get_design", "record_design_feedback",
                                          "get_vorla_interview", "get_motion_reference"}));
    for (const QJsonValue &tool : tools) {
        QVERIFY(!tool["description"].toString().isEmpty());
        QCOMPARE(tool["inputSchema"]["type"].toString(), "object");
    }
    QCOMPARE(tools[3]["inputSchema"]["required"].toArray(), QJsonArray({"statement"}));
    QCOMPARE(tools[4]["inputSchema"]["required"].toArray(), QJsonArray({"id"}));
    QCOMPARE(tools[4]["annotations"]["readOnlyHint"].toBool(), true);

    // Without an event stream a GET is not allowed; DELETE ends the session.
    QCOMPARE(m_fixture->send("GET", "/mcp", {}, {{"Mcp-Session-Id", session}}, m_ann.accessToken, false).status, 405);
    QCOMPARE(m_fixture->send("DELETE", "/mcp", {}, {{"Mcp-Session-Id", session}}, m_ann.accessToken, false).status, 204);
    QCOMPARE(post({{"jsonrpc", "2.0"}, {"id", 4}, {"method", "ping"}}, m_ann, session).status, 404);
}

void TestServiceMcp::negotiatesTheProtocolVersion_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("agreed");
    QTest::newRow("latest") << "2025-06-18" << "2025-06-18";
    QTest::newRow("older, supported") << "2025-03-26" << "2025-03-26";
    QTest::newRow("first") << "2024-11-05" << "2024-11-05";
    QTest::newRow("unknown") << "2030-01-01" << "2025-06-18";
}

void TestServiceMcp::negotiatesTheProtocolVersion()
{
    QFETCH(QString, asked);
    QFETCH(QString, agreed);
    const HttpAnswer answer
        = post({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", QJsonObject{{"protocolVersion", asked}}}}, m_ann);
    QCOMPARE(answer.json()["result"]["protocolVersion"].toString(), agreed);
    // A later request naming a version this service does not speak is refused.
    const HttpAnswer later = m_fixture->send("POST", "/mcp", json({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "ping"}}),
                                             {{"Mcp-Session-Id", answer.header("Mcp-Session-Id")}, {"MCP-Protocol-Version", "1999-01-01"}},
                                             m_ann.accessToken, false);
    QCOMPARE(later.status, 400);
}

void TestServiceMcp::refusesCallersWithoutAValidToken()
{
    const QByteArray metadata = "resource_metadata=\"" + m_fixture->url().toEncoded() + "/.well-known/oauth-protected-resource/mcp\"";
    const QByteArray ping = json({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "ping"}});
    const HttpAnswer none = m_fixture->send("POST", "/mcp", ping, {{"Content-Type", "application/json"}}, {}, false);
    QCOMPARE(none.status, 401);
    QCOMPARE(none.header("WWW-Authenticate"), "Bearer " + metadata);

    const HttpAnswer forged = m_fixture->send("POST", "/mcp", ping, {}, m_ann.accessToken + "x", false);
    QCOMPARE(forged.status, 401);
    QCOMPARE(forged.header("WWW-Authenticate"), "Bearer error=\"invalid_token\", " + metadata);
    // The project's public key is no account.
    QCOMPARE(m_fixture->send("POST", "/mcp", ping, {}, m_fixture->anonKey(), false).status, 401);
    // A token of an ended session no longer works.
    QCOMPARE(m_fixture->auth("/logout", {}, {{"Authorization", "Bearer " + m_ann.accessToken.toLatin1()}}).status, 204);
    QCOMPARE(m_fixture->send("POST", "/mcp", ping, {}, m_ann.accessToken, false).status, 401);
    // A page of another site may not drive the endpoint from a browser.
    QCOMPARE(m_fixture->send("POST", "/mcp", ping, {{"Origin", "https://example.com"}}, m_bob.accessToken, false).status, 403);
}

void TestServiceMcp::sessionsBelongToOneAccount()
{
    const QByteArray session = connect(m_ann);
    const QJsonObject ping{{"jsonrpc", "2.0"}, {"id", 9}, {"method", "ping"}};
    QCOMPARE(post(ping, m_ann, session).status, 200);
    const HttpAnswer other = post(ping, m_bob, session);
    QCOMPARE(other.status, 404);
    QCOMPARE(other.json()["error"]["code"].toInt(), -32600);
    QCOMPARE(post(ping, m_ann).status, 400);
    QCOMPARE(post(ping, m_ann, "not-a-session").status, 404);
    // Bob cannot end Ann's session either.
    QCOMPARE(m_fixture->send("DELETE", "/mcp", {}, {{"Mcp-Session-Id", session}}, m_bob.accessToken, false).status, 404);
    QCOMPARE(post(ping, m_ann, session).status, 200);
}

void TestServiceMcp::readsTheDesignProfile()
{
    const QByteArray session = connect(m_ann);
    QJsonObject empty = callTool("get_design_profile", {}, session)["structuredContent"].toObject();
    QVERIFY(empty["profile_text"].isNull());
    QVERIFY(empty["spectrum"].isNull());

    QVERIFY(exec("INSERT INTO vorla_profiles (user_id, profile_text, structured, scoped_profiles_json, generated_at)"
                 " VALUES (?, 'Old profile', '{}', NULL, 1000)",
                 {m_ann.id}));
    QVERIFY(exec("INSERT INTO vorla_profiles (user_id, profile_text, structured, scoped_profiles_json, generated_at, is_stale)"
                 " VALUES (?, 'Calm, dense interfaces.', ?, ?, 2000, 0)",
                 {m_ann.id, R"({"anti_preferences":["gradients"]})", R"({"Dashboard":"Tables first."})"}));
    QVERIFY(exec("INSERT INTO vorla_profiles (user_id, profile_text, generated_at) VALUES (?, 'Bob''s', 3000)", {m_bob.id}));
    QVERIFY(exec("INSERT INTO vorla_vectors (user_id, dimensions, confidence, total_ratings) VALUES (?, ?, ?, 12)",
                 {m_ann.id, R"({"minimal_maximal":-0.4})", R"({"minimal_maximal":0.8})"}));

    const QJsonObject result = callTool("get_design_profile", {}, session);
    QCOMPARE(result["isError"].toBool(), false);
    const QJsonObject profile = result["structuredContent"].toObject();
    QCOMPARE(profile["profile_text"].toString(), "Calm, dense interfaces.");
    QCOMPARE(profile["anti_preferences"].toArray(), QJsonArray({"gradients"}));
    QCOMPARE(profile["scoped_profiles"].toObject(), (QJsonObject{{"Dashboard", "Tables first."}}));
    QCOMPARE(profile["spectrum"]["dimensions"].toObject(), (QJsonObject{{"minimal_maximal", -0.4}}));
    QCOMPARE(profile["spectrum"]["total_ratings"].toInt(), 12);
    // The same answer as text for clients that read only the content.
    const QJsonArray content = result["content"].toArray();
    QCOMPARE(content.size(), 1);
    QCOMPARE(content[0]["type"].toString(), "text");
    QCOMPARE(QJsonDocument::fromJson(content[0]["text"].toString().toUtf8()).object(), profile);
}

void TestServiceMcp::searchesOwnDesignsAndSaves()
{
    addDesign(m_ann, 1, {{"name", "Analytics board"}, {"style_tags", QJsonArray{"minimal", "dense"}}, {"color_hexes", QJsonArray{"#112233"}}});
    addDesign(m_ann, 2, {{"name", "Pricing page"}, {"category_name", "Landing Page"}, {"note", "Nice analytics strip"}});
    addDesign(m_ann, 3, {{"name", "Archived"}, {"is_archived", true}});
    addDesign(m_bob, 4, {{"name", "Bob public saved"}, {"is_public", true}, {"style_tags", QJsonArray{"minimal"}}});
    addDesign(m_bob, 5, {{"name", "Bob public unsaved"}, {"is_public", true}});
    addDesign(m_bob, 6, {{"name", "Bob private saved"}});
    for (int n : {4, 6})
        QVERIFY(exec("INSERT INTO saves (user_id, sample_id, created_at) VALUES (?, ?, 1)", {m_ann.id, designId(n)}));
    const QByteArray session = connect(m_ann);

    const auto names = [&](const QJsonObject &arguments) {
        return namesOf(callTool("search_designs", arguments, session)["structuredContent"]["designs"].toArray());
    };
    QCOMPARE(names({}), QStringList({"Bob public saved", "Pricing page", "Analytics board"}));
    QCOMPARE(names({{"source", "designs"}}), QStringList({"Pricing page", "Analytics board"}));
    QCOMPARE(names({{"source", "saves"}}), QStringList({"Bob public saved"}));
    QCOMPARE(names({{"query", "ANALYTICS"}}), QStringList({"Pricing page", "Analytics board"}));
    QCOMPARE(names({{"category", "landing page"}}), QStringList({"Pricing page"}));
    QCOMPARE(names({{"tag", "minimal"}}), QStringList({"Bob public saved", "Analytics board"}));
    QCOMPARE(names({{"color", "#112233"}}), QStringList({"Analytics board"}));
    // A query is text, never SQL.
    QCOMPARE(names({{"query", "%' OR 1=1 --"}}), QStringList());

    const QJsonObject first = callTool("search_designs", {{"limit", 2}}, session)["structuredContent"].toObject();
    QCOMPARE(first["has_more"].toBool(), true);
    QCOMPARE(first["next_offset"].toInt(), 2);
    const QJsonObject saved = first["designs"][0].toObject();
    QCOMPARE(saved["id"].toString(), designId(4));
    QCOMPARE(saved["saved"].toBool(), true);
    QCOMPARE(saved["tags"].toArray(), QJsonArray({"minimal"}));
    const QJsonObject last = callTool("search_designs", {{"limit", 2}, {"offset", 2}}, session)["structuredContent"].toObject();
    QCOMPARE(namesOf(last["designs"].toArray()), QStringList({"Analytics board"}));
    QCOMPARE(last["has_more"].toBool(), false);
    QVERIFY(!last.contains("next_offset"));
}

void TestServiceMcp::readsOneDesignItMaySee()
{
    addDesign(m_ann, 1, {{"name", "Board"}, {"tokens_data", QJsonObject{{"colors", QJsonArray{"#ffffff"}}}},
                         {"screenshot_path", m_ann.id + "/board one.png"}});
    addDesign(m_bob, 2, {{"name", "Bob private"}});
    addDesign(m_bob, 3, {{"name", "Bob public"}, {"is_public", true}});
    const QByteArray session = connect(m_ann);

    const QJsonObject own = callTool("get_design", {{"design_id", designId(1).toUpper()}}, session)["structuredContent"].toObject();
    QCOMPARE(own["name"].toString(), "Board");
    QCOMPARE(own["tokens"].toObject(), (QJsonObject{{"colors", QJsonArray{"#ffffff"}}}));
    QCOMPARE(own["image_url"].toString(),
             m_fixture->url().toString() + "/storage/v1/object/public/screenshots/" + m_ann.id + "/board%20one.png");
    QCOMPARE(callTool("get_design", {{"design_id", designId(3)}}, session)["structuredContent"]["name"].toString(), "Bob public");

    const QJsonObject hidden = callTool("get_design", {{"design_id", designId(2)}}, session);
    QCOMPARE(hidden["isError"].toBool(), true);
    QCOMPARE(hidden["content"][0]["text"].toString(), "No design with this id among the person's designs and saves.");
    QCOMPARE(callTool("get_design", {{"design_id", "board"}}, session)["content"][0]["text"].toString(),
             "\"design_id\" is not a design id.");
}

// A reference the caller may see (their own or a public one) comes with the caller's notes and
// nobody else's; a clip links its clip and poster.
void TestServiceMcp::readsAReferenceWithOnlyTheCallersNotes_data()
{
    QTest::addColumn<int>("design");
    QTest::addColumn<bool>("asBob");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("notes");
    QTest::newRow("own clip") << 1 << false << "" << 2;
    QTest::newRow("someone else's public design") << 3 << false << "" << 1;
    QTest::newRow("owner of the public design sees only their own notes") << 3 << true << "" << 1;
    QTest::newRow("someone else's private design") << 2 << false
                                                   << "No reference with this sample ID that the person may see." << 0;
    QTest::newRow("not an id") << 0 << false << "\"sample_id\" is not a sample ID." << 0;
}

void TestServiceMcp::readsAReferenceWithOnlyTheCallersNotes()
{
    QFETCH(int, design);
    QFETCH(bool, asBob);
    QFETCH(QString, refusal);
    QFETCH(int, notes);
    addDesign(m_ann, 1, {{"name", "Swipe"}, {"screenshot_path", "motion/" + m_ann.id + "/1/v2.mp4"}});
    addDesign(m_bob, 2, {{"name", "Bob private"}});
    addDesign(m_bob, 3, {{"name", "Bob public"}, {"is_public", true}, {"screenshot_path", m_bob.id + "/b.png"}});
    const auto annotate = [this](const ServiceFixture::Account &who, int n, const QJsonObject &fields) {
        QJsonObject row{{"user_id", who.id}, {"sample_id", designId(n)}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        m_fixture->clock.advance(1000);
        QCOMPARE(m_fixture->rest("POST", "vorla_design_annotations", &who, json(row)).status, 201);
    };
    annotate(m_ann, 1, {{"body", "The easing"}, {"x", 0.5}, {"y", 0.25}, {"timestamp_ms", 1200}});
    annotate(m_ann, 1, {{"body", "Whole clip"}});
    annotate(m_ann, 3, {{"body", "Ann on Bob's"}});
    annotate(m_bob, 3, {{"body", "Bob on his own"}});

    const ServiceFixture::Account &caller = asBob ? m_bob : m_ann;
    const QByteArray session = connect(caller);
    const QString id = design == 0 ? QStringLiteral("board") : designId(design).toUpper();
    const QJsonObject result = callTool("get_motion_reference", {{"sample_id", id}}, session, &caller);
    QCOMPARE(result["isError"].toBool(), !refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QCOMPARE(result["content"][0]["text"].toString(), refusal);
        return;
    }
    const QJsonObject answer = result["structuredContent"].toObject();
    QCOMPARE(answer["sample_id"].toString(), designId(design));
    const QJsonArray found = answer["annotations"].toArray();
    QCOMPARE(found.size(), notes);
    const QString othersNote = asBob ? QStringLiteral("Ann on Bob's") : QStringLiteral("Bob on his own");
    for (const QJsonValue &note : found)
        QVERIFY(note["body"].toString() != othersNote);
    const QString base = m_fixture->url().toString();
    if (design == 1) {
        QCOMPARE(answer["is_motion"].toBool(), true);
        QCOMPARE(answer["clip_url"].toString(), base + "/api/motion/" + designId(1) + "/media?kind=detail");
        QCOMPARE(answer["image_url"].toString(), base + "/api/motion/" + designId(1) + "/media?kind=poster");
        QCOMPARE(found[0].toObject(), (QJsonObject{{"body", "The easing"}, {"x", 0.5}, {"y", 0.25}, {"timestamp_ms", 1200},
                                                   {"created_at", found[0]["created_at"]}}));
        QVERIFY(found[1]["x"].isNull());
    } else {
        QCOMPARE(answer["is_motion"].toBool(), false);
        QVERIFY(answer["clip_url"].isNull());
    }
}

void TestServiceMcp::recordsFeedbackAndTheConnection()
{
    addDesign(m_ann, 1, {{"name", "Board"}});
    addDesign(m_bob, 2, {{"name", "Bob private"}});
    // Connected but not yet used: nothing recorded.
    const QByteArray session = connect(m_ann, QStringLiteral("claude-code"));
    QCOMPARE(m_fixture->rest("POST", "rpc/mcp_my_connections", &m_ann, "{}").json().toArray().size(), 0);

    m_fixture->clock.advance(60'000);
    const QJsonObject general = callTool("record_design_feedback", {{"statement", "  Prefers denser tables. "}}, session);
    QCOMPARE(general["isError"].toBool(), false);
    QCOMPARE(general["structuredContent"]["scope"].toString(), "general");
    const QJsonObject scoped = callTool("record_design_feedback",
                                        {{"statement", "Too much padding"}, {"scope", designId(1).toUpper()}, {"use_for_profile", false}},
                                        session);
    QCOMPARE(scoped["structuredContent"]["scope"].toString(), designId(1));
    const QJsonObject refused = callTool("record_design_feedback", {{"statement", "x"}, {"scope", designId(2)}}, session);
    QCOMPARE(refused["isError"].toBool(), true);

    const HttpAnswer rows = m_fixture->rest("GET", "mcp_design_feedback?select=statement,scope,use_for_profile&order=created_at", &m_ann);
    QCOMPARE(rows.json().toArray(),
             (QJsonArray{QJsonObject{{"statement", "Prefers denser tables."}, {"scope", "general"}, {"use_for_profile", true}},
                         QJsonObject{{"statement", "Too much padding"}, {"scope", designId(1)}, {"use_for_profile", false}}}));

    // The first call stamped the connection; later calls move only the last call.
    const QJsonObject profile = m_fixture->rest("GET", "profiles?select=mcp_connected_at,mcp_last_tool_call_at&id=eq." + m_ann.id.toLatin1(), &m_ann)
                                    .json()[0]
                                    .toObject();
    QVERIFY(!profile["mcp_connected_at"].isNull());
    QVERIFY(profile["mcp_connected_at"].toString() < profile["mcp_last_tool_call_at"].toString()
            || profile["mcp_connected_at"] == profile["mcp_last_tool_call_at"]);
    const QByteArray codex = connect(m_ann, QStringLiteral("codex-mcp-client"));
    m_fixture->clock.advance(60'000);
    callTool("get_design_profile", {}, codex);
    const QJsonArray connections = m_fixture->rest("POST", "rpc/mcp_my_connections", &m_ann, "{}").json().toArray();
    QCOMPARE(connections.size(), 2);
    QCOMPARE(connections[0]["client_name"].toString(), "codex-mcp-client");
    QCOMPARE(connections[1]["client_name"].toString(), "claude-code");
    QCOMPARE(m_fixture->rest("POST", "rpc/mcp_my_connections", &m_bob, "{}").json().toArray().size(), 0);
}

void TestServiceMcp::readsOwnJudgmentsAsFarAsShared_data()
{
    QTest::addColumn<bool>("summaries");
    QTest::addColumn<bool>("transcripts");
    QTest::newRow("summaries only (the default)") << true << false;
    QTest::newRow("summaries and responses") << true << true;
    QTest::newRow("responses only") << false << true;
    QTest::newRow("nothing shared") << false << false;
}

void TestServiceMcp::readsOwnJudgmentsAsFarAsShared()
{
    QFETCH(bool, summaries);
    QFETCH(bool, transcripts);
    addDesign(m_ann, 1, {{"name", "Checkout"}});
    const QString judgment = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c33ab");
    QVERIFY(exec("INSERT INTO vorla_interviews (id, user_id, sample_id, client_platform, status, started_at, completed_at,"
                 " summary_text, judgment_insight, verdict, verdict_note, coaching_line, critique_tags, structured_critique)"
                 " VALUES (?, ?, ?, 'linux', 'completed', 1000, 2000, 'You read the total first.', 'Totals lead.',"
                 " 'ship_with_tweaks', 'Fix the nav.', 'Look at spacing next.', '[\"hierarchy\"]', '{\"what_worked\":\"Clear\"}')",
                 {judgment, m_ann.id, designId(1)}));
    for (int i = 0; i < 2; ++i)
        QVERIFY(exec("INSERT INTO vorla_interview_turns (id, interview_id, user_id, turn_index, turn_role, ai_prompt_text,"
                     " user_text, evidence_regions) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     {QStringLiteral("00000000-0000-4000-8000-00000000000%1").arg(i + 1), judgment, m_ann.id, i,
                      i == 0 ? "intent" : "positive", i == 0 ? "What is this screen trying to do?" : "What works?",
                      i == 0 ? "Pay" : "The total", i == 0 ? QVariant() : QVariant("[{\"x\":0.5,\"y\":0.25}]")}));
    QVERIFY(exec("UPDATE profiles SET interviews_mcp_summaries = ?, interviews_mcp_transcripts = ? WHERE id = ?",
                 {summaries, transcripts, m_ann.id}));
    const QByteArray session = connect(m_ann);

    const QJsonObject read = callTool("get_vorla_interview", {{"id", judgment.toUpper()}}, session);
    QVERIFY(!read["isError"].toBool());
    const QJsonObject answer = read["structuredContent"].toObject();
    QCOMPARE(answer["id"].toString(), judgment);
    QCOMPARE(answer["status"].toString(), "completed");
    QCOMPARE(answer["verdict"].toString(), "ship_with_tweaks");
    QCOMPARE(answer["design_id"].toString(), designId(1));
    QCOMPARE(answer["design"].toObject(), (QJsonObject{{"id", designId(1)}, {"name", "Checkout"}, {"category", "Dashboard"}}));
    QCOMPARE(answer["sharing"].toObject(), (QJsonObject{{"summaries", summaries}, {"responses", transcripts}}));
    QCOMPARE(answer.contains("summary"), summaries);
    QCOMPARE(answer.contains("insight"), summaries);
    if (summaries) {
        QCOMPARE(answer["summary"].toString(), "You read the total first.");
        QCOMPARE(answer["insight"].toString(), "Totals lead.");
        QCOMPARE(answer["coaching_line"].toString(), "Look at spacing next.");
        QCOMPARE(answer["critique_tags"].toArray(), QJsonArray{"hierarchy"});
        QCOMPARE(answer["critique"].toObject(), (QJsonObject{{"what_worked", "Clear"}}));
    }
    QCOMPARE(answer.contains("turns"), transcripts);
    QCOMPARE(answer["verdict_note"], transcripts ? QJsonValue("Fix the nav.") : QJsonValue(QJsonValue::Null));
    if (transcripts) {
        const QJsonArray turns = answer["turns"].toArray();
        QCOMPARE(turns.size(), 2);
        QCOMPARE(turns[0].toObject(), (QJsonObject{{"index", 0}, {"role", "intent"}, {"prompt", "What is this screen trying to do?"},
                                                   {"response", "Pay"}, {"evidence_regions", QJsonValue::Null}}));
        QCOMPARE(turns[1]["evidence_regions"].toArray(), (QJsonArray{QJsonObject{{"x", 0.5}, {"y", 0.25}}}));
    }

    // Another account's judgment reads as not found, whatever it shares.
    QVERIFY(exec("UPDATE profiles SET interviews_mcp_summaries = 1, interviews_mcp_transcripts = 1 WHERE id = ?", {m_bob.id}));
    const QJsonObject refused = callTool("get_vorla_interview", {{"id", judgment}}, connect(m_bob), &m_bob);
    QCOMPARE(refused["isError"].toBool(), true);
    QCOMPARE(refused["content"][0]["text"].toString(), "No judgment with this id among the person's judgments.");
    QCOMPARE(callTool("get_vorla_interview", {{"id", "judgment"}}, session)["content"][0]["text"].toString(),
             "\"id\" is not a judgment id.");
}

// A judgment of another's public design names it until its owner makes it private; then only
// its id is left, as the table read of the same judgment gives.
void TestServiceMcp::judgedDesignShowsWhileItMayBeSeen()
{
    addDesign(m_bob, 2, {{"name", "Bob's checkout"}, {"is_public", true}});
    const QString judgment = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c33ac");
    QVERIFY(exec("INSERT INTO vorla_interviews (id, user_id, sample_id, client_platform, status) VALUES (?, ?, ?, 'linux', 'completed')",
                 {judgment, m_ann.id, designId(2)}));
    const QByteArray session = connect(m_ann);
    const QJsonObject shown = callTool("get_vorla_interview", {{"id", judgment}}, session)["structuredContent"].toObject();
    QCOMPARE(shown["design_id"].toString(), designId(2));
    QCOMPARE(shown["design"].toObject(), (QJsonObject{{"id", designId(2)}, {"name", "Bob's checkout"}, {"category", "Dashboard"}}));

    QCOMPARE(m_fixture->rest("PATCH", "samples?id=eq." + designId(2).toLatin1(), &m_bob, R"({"is_public":false})").status, 204);
    const QJsonObject hidden = callTool("get_vorla_interview", {{"id", judgment}}, session)["structuredContent"].toObject();
    QCOMPARE(hidden["design_id"].toString(), designId(2));
    QCOMPARE(hidden["design"], QJsonValue(QJsonValue::Null));
    const HttpAnswer table = m_fixture->rest("GET", "vorla_interviews?select=sample_id,samples(name)&id=eq." + judgment.toLatin1(), &m_ann);
    QCOMPARE(table.json()[0]["sample_id"].toString(), designId(2));
    QCOMPARE(table.json()[0]["samples"], QJsonValue(QJsonValue::Null));
}

void TestServiceMcp::refusesBadCalls_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const auto call = [](const QJsonObject &params) {
        return json({{"jsonrpc", "2.0"}, {"id", 7}, {"method", "tools/call"}, {"params", params}});
    };
    QTest::newRow("not JSON") << QByteArray("{nope") << 400 << -32700 << "The body is not JSON.";
    QTest::newRow("not JSON-RPC") << json({{"id", 1}, {"method", "ping"}}) << 400 << -32600 << "Expected one JSON-RPC 2.0 message.";
    QTest::newRow("batch") << QByteArray(R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])") << 400 << -32600
                           << "Expected one JSON-RPC 2.0 message.";
    QTest::newRow("no method, no id") << QByteArray(R"({"jsonrpc":"2.0"})") << 400 << -32600
                                      << "Invalid Request: a message needs a method.";
    QTest::newRow("an id, no method, no result") << json({{"jsonrpc", "2.0"}, {"id", 3}}) << 400 << -32600
                                                 << "Invalid Request: a message needs a method.";
    QTest::newRow("unknown method") << json({{"jsonrpc", "2.0"}, {"id", 7}, {"method", "resources/list"}}) << 200 << -32601
                                    << "Method not found: resources/list";
    QTest::newRow("unknown tool") << call({{"name", "drop_tables"}}) << 200 << -32602 << "Unknown tool: drop_tables";
    QTest::newRow("arguments not an object") << call({{"name", "search_designs"}, {"arguments", "all"}}) << 200 << -32602
                                             << "Invalid arguments for search_designs: expected an object";
    QTest::newRow("unknown argument") << call({{"name", "search_designs"}, {"arguments", QJsonObject{{"sql", "1"}}}}) << 200
                                      << -32602 << "Invalid arguments for search_designs: unknown argument \"sql\"";
    QTest::newRow("wrong type") << call({{"name", "search_designs"}, {"arguments", QJsonObject{{"limit", "ten"}}}}) << 200
                                << -32602 << "Invalid arguments for search_designs: \"limit\" must be an integer";
    QTest::newRow("out of range") << call({{"name", "search_designs"}, {"arguments", QJsonObject{{"limit", 500}}}}) << 200
                                  << -32602 << "Invalid arguments for search_designs: \"limit\" must be between 1 and 50";
    QTest::newRow("not a choice") << call({{"name", "search_designs"}, {"arguments", QJsonObject{{"source", "everyone"}}}}) << 200
                                  << -32602
                                  << "Invalid arguments for search_designs: \"source\" must be one of \"all\", \"designs\", \"saves\"";
    QTest::newRow("reference without an id") << call({{"name", "get_motion_reference"}, {"arguments", QJsonObject{}}}) << 200
                                             << -32602 << "Invalid arguments for get_motion_reference: \"sample_id\" is required";
    QTest::newRow("reference id too long")
        << call({{"name", "get_motion_reference"}, {"arguments", QJsonObject{{"sample_id", QString(65, 'a')}}}}) << 200 << -32602
        << "Invalid arguments for get_motion_reference: \"sample_id\" must be at most 64 characters";
    QTest::newRow("missing") << call({{"name", "record_design_feedback"}, {"arguments", QJsonObject{}}}) << 200 << -32602
                             << "Invalid arguments for record_design_feedback: \"statement\" is required";
    QTest::newRow("too long") << call({{"name", "record_design_feedback"}, {"arguments", QJsonObject{{"statement", QString(2001, 'a')}}}})
                              << 200 << -32602
                              << "Invalid arguments for record_design_feedback: \"statement\" must be at most 2000 characters";
    QTest::newRow("NUL in a text")
        << call({{"name", "record_design_feedback"}, {"arguments", QJsonObject{{"statement", QStringLiteral("a\u0000b")}}}}) << 200
        << -32602 << "Invalid arguments for record_design_feedback: \"statement\" must not hold a NUL character or half of a surrogate pair";
    QTest::newRow("half a surrogate pair")
        << QByteArray(R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"record_design_feedback",)"
                      R"("arguments":{"statement":"dense\ud83dgrids"}}})")
        << 200 << -32602
        << "Invalid arguments for record_design_feedback: \"statement\" must not hold a NUL character or half of a surrogate pair";
    QTest::newRow("not a boolean")
        << call({{"name", "record_design_feedback"}, {"arguments", QJsonObject{{"statement", "a"}, {"use_for_profile", "yes"}}}})
        << 200 << -32602 << "Invalid arguments for record_design_feedback: \"use_for_profile\" must be true or false";
    QTest::newRow("judgment without id") << call({{"name", "get_vorla_interview"}, {"arguments", QJsonObject{}}}) << 200
                                         << -32602 << "Invalid arguments for get_vorla_interview: \"id\" is required";
    QTest::newRow("judgment id not text") << call({{"name", "get_vorla_interview"}, {"arguments", QJsonObject{{"id", 7}}}})
                                          << 200 << -32602 << "Invalid arguments for get_vorla_interview: \"id\" must be a string";
    QTest::newRow("judgment id too long")
        << call({{"name", "get_vorla_interview"}, {"arguments", QJsonObject{{"id", QString(65, 'a')}}}}) << 200 << -32602
        << "Invalid arguments for get_vorla_interview: \"id\" must be at most 64 characters";
    QTest::newRow("judgment with extra argument")
        << call({{"name", "get_vorla_interview"}, {"arguments", QJsonObject{{"id", "x"}, {"user_id", "y"}}}}) << 200 << -32602
        << "Invalid arguments for get_vorla_interview: unknown argument \"user_id\"";
}

void TestServiceMcp::refusesBadCalls()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QByteArray session = connect(m_ann);
    const HttpAnswer answer = m_fixture->send("POST", "/mcp", body, {{"Mcp-Session-Id", session}}, m_ann.accessToken, false);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.json()["error"]["code"].toInt(), code);
    QCOMPARE(answer.json()["error"]["message"].toString(), message);
    // Refused calls are no tool use.
    QCOMPARE(m_fixture->rest("POST", "rpc/mcp_my_connections", &m_ann, "{}").json().toArray().size(), 0);
}

QString TestServiceMcp::registerTool(const QJsonArray &redirects)
{
    const HttpAnswer answer = m_fixture->send("POST", "/oauth/register",
                                              json({{"client_name", "Claude Code (vorla)"}, {"redirect_uris", redirects},
                                                    {"grant_types", QJsonArray{"authorization_code", "refresh_token"}},
                                                    {"token_endpoint_auth_method", "none"}}),
                                              {{"Content-Type", "application/json"}}, {}, false);
    return answer.status == 201 ? answer.json()["client_id"].toString() : QString();
}

QUrl TestServiceMcp::signInThroughTheBrowser(const QString &clientId, const QByteArray &state)
{
    const QByteArray query = "response_type=code&client_id=" + QUrl::toPercentEncoding(clientId) + "&redirect_uri="
                             + QUrl::toPercentEncoding(QString::fromLatin1(callback)) + "&code_challenge=" + challengeOf(verifier)
                             + "&code_challenge_method=S256&state=" + state + "&resource="
                             + QUrl::toPercentEncoding(m_fixture->url().toString() + "/mcp");
    const HttpAnswer page = m_fixture->send("GET", "/oauth/authorize?" + query, {}, {}, {}, false);
    if (page.status != 200)
        return {};
    static const QRegularExpression field(QStringLiteral("name=\"flow_id\" value=\"([^\"]+)\""));
    const QString flow = field.match(QString::fromUtf8(page.body)).captured(1);
    const HttpAnswer signedIn = m_fixture->send("POST", "/auth/v1/local/sign-in",
                                                formBody({{"flow_id", flow}, {"email", "ann@example.com"}, {"password", "secret-pass"}}),
                                                formHeaders, {}, false);
    return signedIn.status == 303 ? QUrl(QString::fromLatin1(signedIn.header("Location"))) : QUrl();
}

void TestServiceMcp::publishesTheAuthorizationDocuments()
{
    const QString base = m_fixture->url().toString();
    const QJsonObject resource = m_fixture->send("GET", "/.well-known/oauth-protected-resource/mcp", {}, {}, {}, false).json().toObject();
    QCOMPARE(resource["resource"].toString(), base + "/mcp");
    QCOMPARE(resource["authorization_servers"].toArray(), QJsonArray({base}));
    const QJsonObject server = m_fixture->send("GET", "/.well-known/oauth-authorization-server", {}, {}, {}, false).json().toObject();
    QCOMPARE(server["issuer"].toString(), base);
    QCOMPARE(server["authorization_endpoint"].toString(), base + "/oauth/authorize");
    QCOMPARE(server["token_endpoint"].toString(), base + "/oauth/token");
    QCOMPARE(server["registration_endpoint"].toString(), base + "/oauth/register");
    QCOMPARE(server["code_challenge_methods_supported"].toArray(), QJsonArray({"S256"}));
    // A client that reached the service as "localhost" is answered in its own terms.
    const HttpAnswer local = m_fixture->send("GET", "/.well-known/oauth-protected-resource", {},
                                             {{"Host", "localhost:" + QByteArray::number(m_fixture->url().port())}}, {}, false);
    QCOMPARE(local.json()["resource"].toString(), "http://localhost:" + QString::number(m_fixture->url().port()) + "/mcp");
    const HttpAnswer rebound = m_fixture->send("GET", "/.well-known/oauth-protected-resource", {},
                                               {{"Host", "attacker.example:" + QByteArray::number(m_fixture->url().port())}}, {}, false);
    QCOMPARE(rebound.json()["resource"].toString(), base + "/mcp");
}

void TestServiceMcp::authorizesAToolWithPkce()
{
    const QString clientId = registerTool({QString::fromLatin1(callback)});
    QVERIFY(!clientId.isEmpty());
    const QUrl back = signInThroughTheBrowser(clientId, "xyz-state");
    QCOMPARE(back.toString(QUrl::RemoveQuery), QString::fromLatin1(callback));
    const QUrlQuery returned(back);
    QCOMPARE(returned.queryItemValue("state"), "xyz-state");
    const QString code = returned.queryItemValue("code");
    QVERIFY(!code.isEmpty());

    const QList<QPair<QString, QString>> exchange{{"grant_type", "authorization_code"}, {"code", code}, {"code_verifier", verifier},
                                                  {"client_id", clientId}, {"redirect_uri", QString::fromLatin1(callback)}};
    const HttpAnswer tokens = m_fixture->send("POST", "/oauth/token", formBody(exchange), formHeaders, {}, false);
    QCOMPARE(tokens.status, 200);
    QCOMPARE(tokens.header("Cache-Control"), "no-store");
    const QJsonObject grant = tokens.json().toObject();
    QCOMPARE(grant["token_type"].toString(), "Bearer");
    QCOMPARE(grant["expires_in"].toInt(), 3600);
    QVERIFY(!grant.contains("user"));
    // The tool's token opens an MCP session of Ann's account.
    ServiceFixture::Account tool{m_ann.id, m_ann.email, grant["access_token"].toString(), grant["refresh_token"].toString()};
    const QByteArray session = connect(tool);
    QVERIFY(!session.isEmpty());
    QCOMPARE(callTool("get_design_profile", {}, session, &tool)["isError"].toBool(), false);

    // A code works once.
    const HttpAnswer again = m_fixture->send("POST", "/oauth/token", formBody(exchange), formHeaders, {}, false);
    QCOMPARE(again.status, 400);
    QCOMPARE(again.json()["error"].toString(), "invalid_grant");
    // Refresh gives a new pair; the spent refresh token is no more.
    const QList<QPair<QString, QString>> refresh{{"grant_type", "refresh_token"}, {"refresh_token", tool.refreshToken}, {"client_id", clientId}};
    const HttpAnswer renewed = m_fixture->send("POST", "/oauth/token", formBody(refresh), formHeaders, {}, false);
    QCOMPARE(renewed.status, 200);
    QVERIFY(renewed.json()["refresh_token"].toString() != tool.refreshToken);
    QVERIFY(!renewed.json()["access_token"].toString().isEmpty());
    QCOMPARE(m_fixture->send("POST", "/oauth/token", formBody(refresh), formHeaders, {}, false).json()["error"].toString(), "invalid_grant");

    // A wrong verifier, or another client's code, gets no token.
    const auto codeFor = [&](const QString &id) { return QUrlQuery(signInThroughTheBrowser(id, "s")).queryItemValue("code"); };
    const QString stolen = codeFor(clientId);
    QCOMPARE(m_fixture->send("POST", "/oauth/token",
                             formBody({{"grant_type", "authorization_code"}, {"code", stolen}, {"client_id", clientId},
                                       {"code_verifier", QString(verifier).replace('0', '1')}}),
                             formHeaders, {}, false)
                 .json()["error"]
                 .toString(),
             "invalid_grant");
    const QString other = registerTool({QString::fromLatin1(callback)});
    const QString forOther = codeFor(clientId);
    QCOMPARE(m_fixture->send("POST", "/oauth/token",
                             formBody({{"grant_type", "authorization_code"}, {"code", forOther}, {"client_id", other}, {"code_verifier", verifier}}),
                             formHeaders, {}, false)
                 .json()["error"]
                 .toString(),
             "invalid_grant");
}

void TestServiceMcp::refusesUnsafeAuthorizations_data()
{
    QTest::addColumn<QJsonArray>("redirects");
    QTest::addColumn<bool>("registers");
    QTest::newRow("loopback http") << QJsonArray{"http://localhost:8976/callback"} << true;
    QTest::newRow("app scheme") << QJsonArray{"cursor://anysphere.cursor-retrieval/oauth/callback"} << true;
    QTest::newRow("web site") << QJsonArray{"https://attacker.example/callback"} << false;
    QTest::newRow("script") << QJsonArray{"javascript:alert(1)"} << false;
    QTest::newRow("fragment") << QJsonArray{"http://127.0.0.1:1/cb#x"} << false;
    QTest::newRow("none") << QJsonArray{} << false;
}

void TestServiceMcp::refusesUnsafeAuthorizations()
{
    QFETCH(QJsonArray, redirects);
    QFETCH(bool, registers);
    const QString clientId = registerTool(redirects);
    QCOMPARE(!clientId.isEmpty(), registers);
    if (!registers)
        return;
    const QByteArray client = QUrl::toPercentEncoding(clientId);
    const QByteArray redirect = QUrl::toPercentEncoding(redirects[0].toString());
    // An address the tool did not register, or an unknown client, is never redirected to.
    QCOMPARE(m_fixture->send("GET", "/oauth/authorize?response_type=code&client_id=" + client + "&redirect_uri=http%3A%2F%2F127.0.0.1%3A1%2Fother"
                                        "&code_challenge=" + challengeOf(verifier) + "&code_challenge_method=S256", {}, {}, {}, false).status,
             400);
    QCOMPARE(m_fixture->send("GET", "/oauth/authorize?response_type=code&client_id=forged&redirect_uri=" + redirect, {}, {}, {}, false).status,
             400);
    // Without PKCE the tool hears why.
    const HttpAnswer plain = m_fixture->send("GET", "/oauth/authorize?response_type=code&client_id=" + client + "&redirect_uri=" + redirect
                                                 + "&code_challenge=" + challengeOf(verifier) + "&code_challenge_method=plain&state=s1",
                                             {}, {}, {}, false);
    QCOMPARE(plain.status, 302);
    const QUrlQuery refused(QUrl(QString::fromLatin1(plain.header("Location"))));
    QCOMPARE(refused.queryItemValue("error"), "invalid_request");
    QCOMPARE(refused.queryItemValue("state"), "s1");
}

void TestServiceMcp::keepsEachSignInToItsRoute_data()
{
    QTest::addColumn<QByteArray>("issuedBy"); // "app" or "tool"
    QTest::addColumn<QByteArray>("grant");    // "code" or "refresh"
    QTest::addColumn<QByteArray>("redeemer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("kept"); // whether its owner may still use it

    const auto row = [](const char *issuedBy, const char *grant, const char *redeemer, int status, const char *error, bool kept) {
        QTest::addRow("%s %s, redeemed by %s", issuedBy, grant, redeemer)
            << QByteArray(issuedBy) << QByteArray(grant) << QByteArray(redeemer) << status << QString::fromLatin1(error) << kept;
    };
    row("tool", "code", "app", 404, "flow_state_not_found", true);
    row("tool", "code", "other tool", 400, "invalid_grant", true);
    // A failed try by the tool itself spends its code, as a wrong verifier does.
    row("tool", "code", "tool without its address", 400, "invalid_grant", false);
    row("tool", "code", "tool with another address", 400, "invalid_grant", false);
    row("app", "code", "tool", 400, "invalid_grant", true);
    row("tool", "refresh", "app", 400, "refresh_token_not_found", true);
    row("tool", "refresh", "other tool", 400, "invalid_grant", true);
    row("app", "refresh", "tool", 400, "invalid_grant", true);
}

// A code is exchanged only at the endpoint of the sign-in that issued it (a tool's only by
// that tool, for the address the code went to), and a refresh token renews only through the
// endpoint and client it was issued to. A refused try leaves the code or token to its owner.
void TestServiceMcp::keepsEachSignInToItsRoute()
{
    QFETCH(QByteArray, issuedBy);
    QFETCH(QByteArray, grant);
    QFETCH(QByteArray, redeemer);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(bool, kept);
    const QString otherAddress = QStringLiteral("http://127.0.0.1:33419/callback");
    const QString tool = registerTool({QString::fromLatin1(callback), otherAddress});
    const QString otherTool = registerTool({QString::fromLatin1(callback)});
    QVERIFY(!tool.isEmpty() && !otherTool.isEmpty());

    const auto redeem = [&](const QByteArray &who, const QString &secret, const QByteArray &grantType) {
        if (who == "app") {
            return grantType == "code" ? m_fixture->auth("/token?grant_type=pkce", {{"auth_code", secret}, {"code_verifier", verifier}})
                                       : m_fixture->auth("/token?grant_type=refresh_token", {{"refresh_token", secret}});
        }
        QList<QPair<QString, QString>> form{{"client_id", who == "other tool" ? otherTool : tool}};
        if (grantType == "code") {
            form += QList<QPair<QString, QString>>{{"grant_type", "authorization_code"}, {"code", secret}, {"code_verifier", verifier}};
            if (who != "tool without its address")
                form.append({"redirect_uri", who == "tool with another address" ? otherAddress : QString::fromLatin1(callback)});
        } else {
            form += QList<QPair<QString, QString>>{{"grant_type", "refresh_token"}, {"refresh_token", secret}};
        }
        return m_fixture->send("POST", "/oauth/token", formBody(form), formHeaders, {}, false);
    };
    const auto appCode = [&] {
        const QByteArray authorize = "/auth/v1/authorize?provider=email&redirect_to=vorla%3A%2F%2Fauth-callback&code_challenge="
                                     + challengeOf(verifier) + "&code_challenge_method=s256";
        static const QRegularExpression field(QStringLiteral("name=\"flow_id\" value=\"([^\"]+)\""));
        const QString flow = field.match(QString::fromUtf8(m_fixture->send("GET", authorize, {}, {}, {}, false).body)).captured(1);
        const HttpAnswer signedIn = m_fixture->send("POST", "/auth/v1/local/sign-in",
                                                    formBody({{"flow_id", flow}, {"email", "ann@example.com"}, {"password", "secret-pass"}}),
                                                    formHeaders, {}, false);
        return QUrlQuery(QUrl(QString::fromLatin1(signedIn.header("Location")))).queryItemValue("code");
    };
    QString secret = issuedBy == "app" ? appCode() : QUrlQuery(signInThroughTheBrowser(tool, "s")).queryItemValue("code");
    QVERIFY(!secret.isEmpty());
    if (grant == "refresh")
        secret = issuedBy == "app" ? m_ann.refreshToken : redeem("tool", secret, "code").json()["refresh_token"].toString();
    QVERIFY(!secret.isEmpty());

    const HttpAnswer refused = redeem(redeemer, secret, grant);
    QCOMPARE(refused.status, status);
    const QJsonObject body = refused.json().toObject();
    QCOMPARE(body.value(redeemer == "app" ? "error_code" : "error").toString(), error);
    const HttpAnswer owned = redeem(issuedBy, secret, grant);
    QVERIFY2((owned.status == 200) == kept, owned.body.constData());
    QCOMPARE(owned.json()["access_token"].toString().isEmpty(), !kept);
}

QTEST_GUILESS_MAIN(TestServiceMcp)
#include "tst_servicemcp.moc"
