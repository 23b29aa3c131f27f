#pragma once

#include "ProcedureCall.h"

// Procedures about the caller's own account.
namespace AccountProcedures {

// "record_platform_session" (p_platform): counts a session of the app on that platform.
ProcedureResult recordPlatformSession(const ProcedureCall &call);
// "mcp_my_connection_status" and "mcp_my_connections": [{"client_name", "last_used_at"}],
// the AI tools that used the caller's MCP connection, most recently used first.
ProcedureResult mcpConnections(const ProcedureCall &call);
// "register_skill_beacon_token" (p_token_hash, p_token_prefix): records the hash of the
// caller's skill beacon token, so that pings carrying the token count for the account.
ProcedureResult registerSkillBeaconToken(const ProcedureCall &call);

} // namespace AccountProcedures
