#pragma once

#include <QString>

class ServiceDatabase;

// What the AI tools page reads about a person's MCP use: every tool call stamps
// "profiles.mcp_last_tool_call_at" (and "mcp_connected_at" the first time) and the
// "mcp_connections" row of the calling client's name.
namespace McpConnections {

bool recordToolCall(ServiceDatabase &db, const QString &userId, const QString &clientName);

} // namespace McpConnections
