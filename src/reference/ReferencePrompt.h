#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

// The request a user hands an AI coding tool connected to the service's MCP server: which
// design to inspect, through which tool, and how to treat what it finds. The reference bar's
// agents popover and the annotations page copy it.
namespace ReferencePrompt {

// The MCP tool a video reference names, and its argument.
inline const QString motionTool = QStringLiteral("get_motion_reference");

// The prompt for the design `name` with id `id` at `link`; the video wording when `motion`.
QString prompt(const QString &name, const QUuid &id, const QString &link, bool motion);
// The web host without a trailing slash: the link of a design that has no page of its own.
QString webOrigin(const QUrl &webHost);
// The connection sentence: the connected tools by name (the locale's list, "Claude Code and
// Cursor"), "your AI tools" for a connection without names, else the invitation to connect.
QString statusText(bool connected, const QStringList &names);

} // namespace ReferencePrompt
