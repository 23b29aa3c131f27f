#pragma once

#include "DecodingError.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QStringList>
#include <qqmlintegration.h>

#include <expected>
#include <functional>
#include <optional>

class BackendClient;
class Clock;
class UserDefaults;

// Whether the user's AI tools are connected to the service's MCP server, which tools they
// are and when one last used it. One instance for the process (shared()); its readers ask for
// a refresh each time they are shown, and at most one unforced refresh a minute reaches the
// backend.
//
// Sources, in order: "mcp_my_connection_status", then "mcp_my_connections", then the user's
// "profiles" activity columns with the tool names cached per user in the user defaults.
// A refresh writes its result only while the user it started for is still signed in and no
// reset() came in between.
class MCPStatusService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's one MCPStatusService is handed to the views.")
    Q_PROPERTY(StatusKind statusKind READ statusKind NOTIFY statusChanged)
    Q_PROPERTY(QStringList connectedNames READ connectedNames NOTIFY statusChanged)
    Q_PROPERTY(QDateTime lastUsed READ lastUsedTime NOTIFY statusChanged)
    Q_PROPERTY(QStringList connectionNames READ connectionNames NOTIFY connectionsChanged)

public:
    enum class StatusKind { Connected, Unknown, NotConnected };
    Q_ENUM(StatusKind)

    struct Status
    {
        StatusKind kind = StatusKind::Unknown;
        QStringList names;                 // `Connected`: display names, backend order
        std::optional<QDateTime> lastUsed; // `Connected`: the latest known use

        static Status connected(QStringList names, std::optional<QDateTime> lastUsed)
        {
            return {StatusKind::Connected, std::move(names), std::move(lastUsed)};
        }
        static Status unknown() { return {}; }
        static Status notConnected() { return {StatusKind::NotConnected, {}, {}}; }
        friend bool operator==(const Status &, const Status &) = default;
    };

    // One AI client as the MCP server saw it.
    struct Connection
    {
        std::optional<QString> clientName;     // "client_name"
        std::optional<QDateTime> lastUsedAt;   // "last_used_at"

        // The client name without surrounding spaces and tabs, or "an AI tool".
        QString displayName() const;
        static std::expected<Connection, DecodingError> fromJson(const QJsonValue &value);
        friend bool operator==(const Connection &, const Connection &) = default;
    };

    // The activity columns of the user's "profiles" row.
    struct Activity
    {
        std::optional<QDateTime> mcpConnectedAt;   // "mcp_connected_at"
        std::optional<QDateTime> mcpLastToolCallAt; // "mcp_last_tool_call_at"

        static std::expected<Activity, DecodingError> fromJson(const QJsonValue &value);
    };

    // What the service reads from the rest of the app; tests replace it.
    struct Environment
    {
        std::function<BackendClient *()> backend;
        std::function<QString()> currentUserId; // empty: signed out
        std::function<UserDefaults *()> defaults;
        Clock *clock = nullptr;
    };

    static constexpr int throttleSeconds = 60;
    static constexpr qint64 recentToolCallSeconds = 2'592'000; // 30 days

    static Environment defaultEnvironment();
    static MCPStatusService &shared();

    explicit MCPStatusService(Environment environment = defaultEnvironment(), QObject *parent = nullptr);

    const Status &status() const { return m_status; }
    const QList<Connection> &connections() const { return m_connections; }
    const std::optional<QDateTime> &lastRefresh() const { return m_lastRefresh; }
    void setStatus(const Status &status);
    void setConnections(const QList<Connection> &connections);
    void setLastRefresh(const std::optional<QDateTime> &time);

    StatusKind statusKind() const { return m_status.kind; }
    QStringList connectedNames() const { return m_status.names; }
    QDateTime lastUsedTime() const { return m_status.lastUsed.value_or(QDateTime()); }
    QStringList connectionNames() const;

    // Asks the backend again, unless `force` is false and the last refresh began under a
    // minute ago. Never fails.
    QCoro::Task<> refresh(bool force);
    // The same, started from a view without waiting for it.
    Q_INVOKABLE void requestRefresh(bool force);
    // The main window's reset: unknown, no connections, no last refresh; refreshes still
    // running will not write their results.
    Q_INVOKABLE void reset();

    // `Connected` with the names in backend order, first occurrence of each, and the latest
    // use; for a non-empty list.
    static Status connectedStatus(const QList<Connection> &connections);
    // Most recently used first (no time: last; stable), one per display name.
    static QList<Connection> sortedUniqueConnections(const QList<Connection> &connections);

    // "mcpConnectedToolNames." and the user id in upper case.
    static QString toolNamesKey(const QString &userId);
    QStringList cachedToolNames(const QString &userId) const;

Q_SIGNALS:
    void statusChanged();
    void connectionsChanged();
    void lastRefreshChanged();

private:
    struct Ticket
    {
        QString userId;
        quint64 generation = 0;
    };

    bool stillCurrent(const Ticket &ticket) const;
    QString currentUserId() const;
    void apply(const QList<Connection> &connections, const Ticket &ticket);
    void cacheToolNames(const QList<Connection> &connections, const QString &userId);
    QCoro::Task<> refreshFromProfileActivity(bool answeredEmpty, Ticket ticket);

    Environment m_environment;
    Status m_status;
    QList<Connection> m_connections;
    std::optional<QDateTime> m_lastRefresh;
    quint64 m_generation = 0;
};
