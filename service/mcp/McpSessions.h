#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The sessions of the MCP endpoint: one per `initialize`, named by a random id the client sends
// back in "Mcp-Session-Id", and bound to the account that opened it. Kept in memory only (a
// client starts a new one after the service restarts); idle sessions are dropped, and the
// oldest one goes when there are too many.
class McpSessions
{
public:
    struct Session
    {
        QString userId;
        QString clientName;      // from the client's `initialize`; may be empty
        QString protocolVersion; // as agreed at `initialize`
        qint64 lastUsedMicros = 0;
    };

    static constexpr qint64 idleLimitMicros = 24LL * 3600 * 1000 * 1000;
    static constexpr int maxSessions = 256;

    QString open(Session session);
    // The session of that id when it belongs to `userId`, marked as used now.
    std::optional<Session> use(const QString &id, const QString &userId, qint64 nowMicros);
    bool close(const QString &id, const QString &userId);

private:
    void dropIdle(qint64 nowMicros);

    QHash<QString, Session> m_sessions;
};
