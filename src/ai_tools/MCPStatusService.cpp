#include "MCPStatusService.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "Clock.h"
#include "JsonFields.h"
#include "StorageImageLoader.h"
#include "TextTrim.h"
#include "UserDefaults.h"
#include "UuidText.h"

#include <QJsonArray>
#include <QPointer>

#include <algorithm>

namespace {

const QString connectionStatusProcedure = QStringLiteral("mcp_my_connection_status");
const QString connectionsProcedure = QStringLiteral("mcp_my_connections");

// One answer of a procedure that lists connections.
struct ConnectionsAnswer
{
    bool failed = true;
    bool isNull = false;
    QList<MCPStatusService::Connection> connections;
};

QCoro::Task<ConnectionsAnswer> fetchConnections(BackendClient *client, QString procedure)
{
    ConnectionsAnswer answer;
    if (!client)
        co_return answer;
    const TableQuery call = client->rpc(procedure);
    QCoro::Task<BackendResult> sending = call.execute();
    const BackendResult result = co_await std::move(sending);
    if (!result)
        co_return answer;
    if (result->json.isNull()) {
        answer.failed = false;
        answer.isNull = true;
        co_return answer;
    }
    const JsonFields::Field<QList<MCPStatusService::Connection>> list =
        JsonFields::list<MCPStatusService::Connection>(result->json, &MCPStatusService::Connection::fromJson);
    if (!list || !*list)
        co_return answer;
    answer.failed = false;
    answer.connections = **list;
    co_return answer;
}

QString upperUserId(const QString &userId)
{
    const std::optional<QUuid> id = UuidText::parse(userId);
    return id ? UuidText::upper(*id) : userId.toUpper();
}

} // namespace

QString MCPStatusService::Connection::displayName() const
{
    const QString trimmed = TextTrim::spacesAndTabs(clientName.value_or(QString()));
    return trimmed.isEmpty() ? QStringLiteral("an AI tool") : trimmed;
}

std::expected<MCPStatusService::Connection, DecodingError> MCPStatusService::Connection::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = value.toObject();
    Connection connection;
    JsonFields::StrictReader reader;
    reader.optional(connection.clientName, JsonFields::string(object.value(QStringLiteral("client_name"))));
    reader.optional(connection.lastUsedAt, JsonFields::isoDate(object.value(QStringLiteral("last_used_at"))));
    if (reader.error())
        return std::unexpected(*reader.error());
    return connection;
}

std::expected<MCPStatusService::Activity, DecodingError> MCPStatusService::Activity::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = value.toObject();
    Activity activity;
    JsonFields::StrictReader reader;
    reader.optional(activity.mcpConnectedAt, JsonFields::isoDate(object.value(QStringLiteral("mcp_connected_at"))));
    reader.optional(activity.mcpLastToolCallAt,
                    JsonFields::isoDate(object.value(QStringLiteral("mcp_last_tool_call_at"))));
    if (reader.error())
        return std::unexpected(*reader.error());
    return activity;
}

MCPStatusService::Environment MCPStatusService::defaultEnvironment()
{
    Environment environment;
    environment.backend = [] { return &backendClient(); };
    environment.currentUserId = StorageImageLoader::defaultEnvironment().currentUserId;
    environment.defaults = [] { return UserDefaults::standard(); };
    environment.clock = Clock::system();
    return environment;
}

MCPStatusService &MCPStatusService::shared()
{
    static MCPStatusService *instance = new MCPStatusService();
    return *instance;
}

MCPStatusService::MCPStatusService(Environment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    if (!m_environment.clock)
        m_environment.clock = Clock::system();
}

void MCPStatusService::setStatus(const Status &status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void MCPStatusService::setConnections(const QList<Connection> &connections)
{
    // Every write notifies, even of an equal list.
    m_connections = connections;
    Q_EMIT connectionsChanged();
}

void MCPStatusService::setLastRefresh(const std::optional<QDateTime> &time)
{
    if (m_lastRefresh == time)
        return;
    m_lastRefresh = time;
    Q_EMIT lastRefreshChanged();
}

QStringList MCPStatusService::connectionNames() const
{
    QStringList names;
    for (const Connection &connection : m_connections)
        names.append(connection.displayName());
    return names;
}

void MCPStatusService::reset()
{
    ++m_generation;
    setStatus(Status::unknown());
    setConnections({});
    setLastRefresh(std::nullopt);
}

void MCPStatusService::requestRefresh(bool force)
{
    refresh(force);
}

QString MCPStatusService::currentUserId() const
{
    return m_environment.currentUserId ? m_environment.currentUserId() : QString();
}

bool MCPStatusService::stillCurrent(const Ticket &ticket) const
{
    return ticket.generation == m_generation && currentUserId().compare(ticket.userId, Qt::CaseInsensitive) == 0;
}

QCoro::Task<> MCPStatusService::refresh(bool force)
{
    const QDateTime now = m_environment.clock->now();
    if (!force && m_lastRefresh && m_lastRefresh->msecsTo(now) < throttleSeconds * 1000)
        co_return;
    setLastRefresh(now);

    const QPointer<MCPStatusService> self(this);
    const Ticket ticket{currentUserId(), m_generation};
    BackendClient *client = m_environment.backend ? m_environment.backend() : nullptr;

    QCoro::Task<ConnectionsAnswer> asking = fetchConnections(client, connectionStatusProcedure);
    const ConnectionsAnswer status = co_await std::move(asking);
    if (!self || !stillCurrent(ticket))
        co_return;
    if (!status.failed && !status.isNull) {
        apply(status.connections, ticket);
        co_return;
    }

    QCoro::Task<ConnectionsAnswer> askingAgain = fetchConnections(client, connectionsProcedure);
    const ConnectionsAnswer listed = co_await std::move(askingAgain);
    if (!self || !stillCurrent(ticket))
        co_return;
    if (!listed.failed && !listed.isNull && !listed.connections.isEmpty()) {
        apply(listed.connections, ticket);
        co_return;
    }
    const bool answeredEmpty = !listed.failed && !listed.isNull;
    QCoro::Task<> falling = refreshFromProfileActivity(answeredEmpty, ticket);
    co_await std::move(falling);
}

QCoro::Task<> MCPStatusService::refreshFromProfileActivity(bool answeredEmpty, Ticket ticket)
{
    if (ticket.userId.isEmpty()) {
        setStatus(Status::unknown());
        setConnections({});
        co_return;
    }
    const QPointer<MCPStatusService> self(this);
    BackendClient *client = m_environment.backend ? m_environment.backend() : nullptr;
    std::optional<Activity> activity;
    if (client) {
        const TableQuery query = client->from(QStringLiteral("profiles"))
                                     .select(QStringLiteral("mcp_connected_at, mcp_last_tool_call_at"))
                                     .eq(QStringLiteral("id"), upperUserId(ticket.userId))
                                     .limit(1);
        QCoro::Task<BackendResult> reading = query.execute();
        const BackendResult result = co_await std::move(reading);
        if (!self || !stillCurrent(ticket))
            co_return;
        if (result && result->json.isArray() && !result->rows.isEmpty()) {
            const std::expected<Activity, DecodingError> row = Activity::fromJson(result->rows.first());
            if (row)
                activity = *row;
        }
    }
    if (!activity) {
        setStatus(Status::unknown());
        setConnections({});
        co_return;
    }

    const QDateTime now = m_environment.clock->now();
    if (activity->mcpLastToolCallAt && activity->mcpLastToolCallAt->msecsTo(now) < recentToolCallSeconds * 1000) {
        const QStringList names = cachedToolNames(ticket.userId);
        QList<Connection> connections;
        for (const QString &name : names)
            connections.append(Connection{name, activity->mcpLastToolCallAt});
        setStatus(Status::connected(names, activity->mcpLastToolCallAt));
        setConnections(connections);
        co_return;
    }
    const bool neverConnected = !activity->mcpConnectedAt && !activity->mcpLastToolCallAt;
    setStatus(neverConnected && answeredEmpty ? Status::notConnected() : Status::unknown());
    setConnections({});
}

void MCPStatusService::apply(const QList<Connection> &connections, const Ticket &ticket)
{
    setStatus(connections.isEmpty() ? Status::notConnected() : connectedStatus(connections));
    const QList<Connection> sorted = sortedUniqueConnections(connections);
    setConnections(sorted);
    cacheToolNames(sorted, ticket.userId);
}

MCPStatusService::Status MCPStatusService::connectedStatus(const QList<Connection> &connections)
{
    QStringList names;
    std::optional<QDateTime> lastUsed;
    for (const Connection &connection : connections) {
        const QString name = connection.displayName();
        if (!names.contains(name))
            names.append(name);
        if (connection.lastUsedAt && (!lastUsed || *connection.lastUsedAt > *lastUsed))
            lastUsed = connection.lastUsedAt;
    }
    return Status::connected(names, lastUsed);
}

QList<MCPStatusService::Connection> MCPStatusService::sortedUniqueConnections(const QList<Connection> &connections)
{
    QList<Connection> sorted = connections;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Connection &a, const Connection &b) {
        if (!a.lastUsedAt || !b.lastUsedAt)
            return a.lastUsedAt.has_value() && !b.lastUsedAt.has_value();
        return *a.lastUsedAt > *b.lastUsedAt;
    });
    QList<Connection> unique;
    QStringList seen;
    for (const Connection &connection : std::as_const(sorted)) {
        const QString name = connection.displayName();
        if (seen.contains(name))
            continue;
        seen.append(name);
        unique.append(connection);
    }
    return unique;
}

QString MCPStatusService::toolNamesKey(const QString &userId)
{
    return QStringLiteral("mcpConnectedToolNames.") + upperUserId(userId);
}

QStringList MCPStatusService::cachedToolNames(const QString &userId) const
{
    UserDefaults *defaults = m_environment.defaults ? m_environment.defaults() : nullptr;
    if (!defaults || userId.isEmpty())
        return {};
    return defaults->stringListValue(toolNamesKey(userId));
}

void MCPStatusService::cacheToolNames(const QList<Connection> &connections, const QString &userId)
{
    UserDefaults *defaults = m_environment.defaults ? m_environment.defaults() : nullptr;
    if (!defaults || userId.isEmpty() || connections.isEmpty())
        return;
    QStringList names;
    for (const Connection &connection : connections)
        names.append(connection.displayName());
    defaults->setStringList(toolNamesKey(userId), names);
}
