#include "CodexConfigBlock.h"

#include "TextTrim.h"

#include <QRegularExpression>

namespace CodexConfigBlock {

bool codexConfigHasMCPServer(const QString &name, const QString &configText)
{
    static const QRegularExpression lineBreaks(
        QStringLiteral("\\r\\n|[\\n\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));
    const QString plain = QStringLiteral("[mcp_servers.") + name + QLatin1Char(']');
    const QString quoted = QStringLiteral("[mcp_servers.\"") + name + QStringLiteral("\"]");
    for (const QString &line : configText.split(lineBreaks, Qt::SkipEmptyParts)) {
        const QString trimmed = TextTrim::spacesAndTabs(line);
        if (trimmed == plain || trimmed == quoted)
            return true;
    }
    return false;
}

std::optional<QString> codexMCPServerBlock(const QString &name, const QString &url,
                                           const QString &configText)
{
    if (codexConfigHasMCPServer(name, configText))
        return std::nullopt;
    QString separator;
    if (configText.isEmpty())
        separator = QString();
    else if (configText.endsWith(QLatin1Char('\n')) && !configText.endsWith(QLatin1String("\r\n")))
        separator = QStringLiteral("\n");
    else
        separator = QStringLiteral("\n\n");
    return separator + QStringLiteral("[mcp_servers.") + name + QStringLiteral("]\n")
           + QStringLiteral("url = \"") + url + QStringLiteral("\"\n");
}

} // namespace CodexConfigBlock
