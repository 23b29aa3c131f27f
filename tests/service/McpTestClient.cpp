#include "McpTestClient.h"

#include <QJsonDocument>

McpTestClient::McpTestClient(ServiceFixture &fixture, QString token)
    : accessToken(std::move(token))
    , m_fixture(fixture)
{
}

HttpAnswer McpTestClient::post(const QJsonObject &message, const HttpHeaders &extra)
{
    HttpHeaders headers{{"Content-Type", "application/json"}, {"Accept", "application/json, text/event-stream"}};
    if (!session.isEmpty())
        headers.append({"Mcp-Session-Id", session});
    headers += extra;
    return m_fixture.send("POST", "/mcp", QJsonDocument(message).toJson(QJsonDocument::Compact), headers, accessToken, false);
}

bool McpTestClient::connect(const QString &clientName)
{
    session.clear();
    const QJsonObject params{{"protocolVersion", "2025-06-18"},
                             {"capabilities", QJsonObject{}},
                             {"clientInfo", QJsonObject{{"name", clientName}, {"version", "1.0"}}}};
    const HttpAnswer answer = post({{"jsonrpc", "2.0"}, {"id", m_nextId++}, {"method", "initialize"}, {"params", params}});
    session = answer.header("Mcp-Session-Id");
    if (answer.status != 200 || session.isEmpty())
        return false;
    return post({{"jsonrpc", "2.0"}, {"method", "notifications/initialized"}}).status == 202;
}

QJsonObject McpTestClient::callTool(const QString &name, const QJsonObject &arguments)
{
    const HttpAnswer answer = post({{"jsonrpc", "2.0"},
                                    {"id", m_nextId++},
                                    {"method", "tools/call"},
                                    {"params", QJsonObject{{"name", name}, {"arguments", arguments}}}});
    const QJsonValue result = answer.json()[QLatin1String("result")];
    if (answer.status != 200 || !result.isObject())
        qWarning("tools/call %s answered %d %s", qPrintable(name), answer.status, answer.body.constData());
    return result.toObject();
}
