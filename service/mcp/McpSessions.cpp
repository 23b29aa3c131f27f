#include "McpSessions.h"

#include "Secrets.h"

QString McpSessions::open(Session session)
{
    dropIdle(session.lastUsedMicros);
    if (m_sessions.size() >= maxSessions) {
        auto oldest = m_sessions.begin();
        for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
            if (it->lastUsedMicros < oldest->lastUsedMicros)
                oldest = it;
        }
        m_sessions.erase(oldest);
    }
    const QString id = Secrets::randomToken(24);
    m_sessions.insert(id, std::move(session));
    return id;
}

std::optional<McpSessions::Session> McpSessions::use(const QString &id, const QString &userId, qint64 nowMicros)
{
    dropIdle(nowMicros);
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end() || it->userId != userId)
        return std::nullopt;
    it->lastUsedMicros = nowMicros;
    return *it;
}

bool McpSessions::close(const QString &id, const QString &userId)
{
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end() || it->userId != userId)
        return false;
    m_sessions.erase(it);
    return true;
}

void McpSessions::dropIdle(qint64 nowMicros)
{
    m_sessions.removeIf([nowMicros](const auto &entry) { return nowMicros - entry.value().lastUsedMicros > idleLimitMicros; });
}
