#include "McpConnections.h"

#include "ServiceDatabase.h"

#include <QSqlQuery>

namespace {

bool run(ServiceDatabase &db, const QString &sql, const QVariantList &params, int *changed = nullptr)
{
    QSqlQuery query = db.prepare(sql, params);
    if (!query.exec())
        return false;
    if (changed)
        *changed = query.numRowsAffected();
    return true;
}

} // namespace

namespace McpConnections {

bool recordToolCall(ServiceDatabase &db, const QString &userId, const QString &clientName)
{
    const qint64 now = db.nowMicros();
    const QVariant name = clientName.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(clientName);
    if (!db.begin())
        return false;
    int changed = 0;
    const bool ok = run(db, QStringLiteral("UPDATE profiles SET mcp_last_tool_call_at = ?,"
                                           " mcp_connected_at = COALESCE(mcp_connected_at, ?) WHERE id = ?"),
                        {now, now, userId})
        && run(db, QStringLiteral("UPDATE mcp_connections SET last_used_at = ? WHERE user_id = ? AND client_name IS ?"),
               {now, userId, name}, &changed)
        && (changed > 0
            || run(db, QStringLiteral("INSERT INTO mcp_connections (user_id, client_name, created_at, last_used_at)"
                                      " VALUES (?, ?, ?, ?)"),
                   {userId, name, now, now}));
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

} // namespace McpConnections
