#pragma once

#include <QString>
#include <optional>

// Registration of an MCP server in Codex's "config.toml": whether the table is already there,
// and the text to append when it is not. Only the table header is understood, no other TOML.
namespace CodexConfigBlock {

bool codexConfigHasMCPServer(const QString &name, const QString &configText);
std::optional<QString> codexMCPServerBlock(const QString &name, const QString &url,
                                           const QString &configText);

} // namespace CodexConfigBlock
