#pragma once

#include "ServiceFixture.h"

#include <QJsonObject>

// A coding tool's side of the MCP endpoint in tests: JSON-RPC messages posted to /mcp with a
// bearer token, in the session that `initialize` opened.
class McpTestClient
{
public:
    McpTestClient(ServiceFixture &fixture, QString accessToken);

    HttpAnswer post(const QJsonObject &message, const HttpHeaders &extra = {});
    // initialize (as `clientName`) and notifications/initialized; false when refused.
    bool connect(const QString &clientName = QStringLiteral("claude-code"));
    // The result of a tools/call; empty (with a warning) when the call was refused.
    QJsonObject callTool(const QString &name, const QJsonObject &arguments = {});

    QByteArray session;
    QString accessToken;

private:
    ServiceFixture &m_fixture;
    int m_nextId = 1;
};
