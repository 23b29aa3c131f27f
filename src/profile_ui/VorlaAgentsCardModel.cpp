#include "VorlaAgentsCardModel.h"

#include "Clock.h"
#include "RelativeDateFormatter.h"

VorlaAgentsCardModel::VorlaAgentsCardModel(QObject *parent)
    : QObject(parent)
    , m_clock(Clock::system())
{
}

void VorlaAgentsCardModel::setMcp(MCPStatusService *mcp)
{
    if (mcp == m_mcp)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_mcp = mcp;
    if (mcp) {
        m_connections << connect(mcp, &MCPStatusService::statusChanged, this, &VorlaAgentsCardModel::changed)
                      << connect(mcp, &MCPStatusService::connectionsChanged, this, &VorlaAgentsCardModel::changed);
    }
    Q_EMIT mcpChanged();
    Q_EMIT changed();
    refresh();
}

void VorlaAgentsCardModel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    refresh();
}

void VorlaAgentsCardModel::setClock(const Clock *clock)
{
    m_clock = clock ? clock : Clock::system();
    Q_EMIT changed();
}

// Runs in the shared service, which keeps its own answer; nothing here waits for it.
void VorlaAgentsCardModel::refresh()
{
    if (m_active && m_mcp)
        m_mcp->requestRefresh(false);
}

bool VorlaAgentsCardModel::isConnected() const
{
    return m_mcp && m_mcp->statusKind() == MCPStatusService::StatusKind::Connected;
}

QList<VorlaAgentsCardModel::Row> VorlaAgentsCardModel::rows() const
{
    if (!isConnected())
        return {};
    QList<Row> rows;
    for (const MCPStatusService::Connection &connection : m_mcp->connections())
        rows.append({connection.displayName(), connection.lastUsedAt});
    if (rows.isEmpty())
        rows.append({tr("Your AI tools"), m_mcp->status().lastUsed});
    return rows;
}

QVariantList VorlaAgentsCardModel::connectionRows() const
{
    QVariantList list;
    for (const Row &row : rows()) {
        list.append(QVariantMap{{QStringLiteral("name"), row.name},
                                {QStringLiteral("status"), statusLine(row.lastUsed)},
                                {QStringLiteral("mark"), toolMark(toolMarkName(row.name))}});
    }
    return list;
}

QVariantList VorlaAgentsCardModel::toolTiles()
{
    const std::pair<const char *, const char *> tiles[] = {{"Claude Code", "integration-claude"},
                                                           {"Codex", "integration-codex"},
                                                           {"Cursor", "integration-cursor"},
                                                           {"ChatGPT", "integration-openai"}};
    QVariantList list;
    for (const auto &[name, mark] : tiles)
        list.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(name)},
                                {QStringLiteral("mark"), QString::fromLatin1(mark)}});
    return list;
}

QString VorlaAgentsCardModel::toolMarkName(const QString &displayName)
{
    const QString name = displayName.toLower();
    if (name.contains(QLatin1String("claude")))
        return QStringLiteral("integration-claude");
    if (name.contains(QLatin1String("codex")))
        return QStringLiteral("integration-codex");
    if (name.contains(QLatin1String("cursor")))
        return QStringLiteral("integration-cursor");
    if (name.contains(QLatin1String("chatgpt")) || name.contains(QLatin1String("openai")))
        return QStringLiteral("integration-openai");
    return QString();
}

QString VorlaAgentsCardModel::toolMark(const QString &logo)
{
    return logo.isEmpty() ? QStringLiteral("sparkle") : logo;
}

QString VorlaAgentsCardModel::statusLine(const std::optional<QDateTime> &lastUsed) const
{
    if (!lastUsed)
        return tr("Connected");
    const RelativeDateFormatter formatter(m_clock);
    return tr("Last used %1").arg(formatter.relative(*lastUsed, RelativeDateFormatter::Units::Wide,
                                                     RelativeDateFormatter::Presentation::Named));
}
