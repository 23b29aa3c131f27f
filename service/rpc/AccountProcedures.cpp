#include "AccountProcedures.h"

#include "JsonWriter.h"
#include "ServiceDatabase.h"
#include "Timestamp.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace AccountProcedures {

ProcedureResult recordPlatformSession(const ProcedureCall &call)
{
    const std::expected<std::optional<QString>, ApiError> platform = call.text(QStringLiteral("p_platform"), 40);
    if (!platform)
        return std::unexpected(platform.error());
    if (!platform->has_value() || (*platform)->isEmpty())
        return std::unexpected(ApiError::make(400, QStringLiteral("23502"),
                                              QStringLiteral("null value in column \"platform\" of relation "
                                                             "\"platform_sessions\" violates not-null constraint")));
    const qint64 now = call.db.nowMicros();
    SqlFragment sql;
    sql.append(QStringLiteral("INSERT INTO platform_sessions (user_id, platform, session_count, first_seen_at, last_seen_at)"
                              " VALUES ("))
        .bind(call.caller.userId)
        .append(QStringLiteral(", "))
        .bind(**platform)
        .append(QStringLiteral(", 1, "))
        .bind(now)
        .append(QStringLiteral(", "))
        .bind(now)
        .append(QStringLiteral(") ON CONFLICT (user_id, platform) DO UPDATE SET"
                               " session_count = session_count + 1, last_seen_at = excluded.last_seen_at"));
    if (const std::expected<void, ApiError> written = call.write(sql, QStringLiteral("platform_sessions")); !written)
        return std::unexpected(written.error());
    return ServiceResponse::empty();
}

ProcedureResult mcpConnections(const ProcedureCall &call)
{
    SqlFragment sql;
    sql.append(QStringLiteral("SELECT client_name, last_used_at FROM mcp_connections WHERE user_id = "))
        .bind(call.caller.userId)
        .append(QStringLiteral(" ORDER BY last_used_at IS NULL, last_used_at DESC, created_at DESC"));
    return call.rows(sql, [](JsonWriter &out, const QSqlQuery &row) {
        out.beginObject();
        out.key(u"client_name");
        if (row.value(0).isNull())
            out.null();
        else
            out.string(row.value(0).toString());
        out.key(u"last_used_at");
        if (row.value(1).isNull())
            out.null();
        else
            out.string(Timestamp::format(row.value(1).toLongLong()));
        out.endObject();
    });
}

ProcedureResult registerSkillBeaconToken(const ProcedureCall &call)
{
    static const QRegularExpression sha256(QStringLiteral("^[0-9a-f]{64}$"));
    const std::expected<std::optional<QString>, ApiError> hash = call.text(QStringLiteral("p_token_hash"), 64);
    if (!hash)
        return std::unexpected(hash.error());
    const std::expected<std::optional<QString>, ApiError> prefix = call.text(QStringLiteral("p_token_prefix"), 16);
    if (!prefix)
        return std::unexpected(prefix.error());
    if (!hash->has_value() || !sha256.match(**hash).hasMatch() || !prefix->has_value())
        return std::unexpected(ApiError::make(400, QStringLiteral("22023"), QStringLiteral("invalid skill beacon token")));
    // A hash already held by another account stays with it.
    SqlFragment owner;
    owner.append(QStringLiteral("SELECT user_id FROM skill_beacon_tokens WHERE token_hash = ")).bind(**hash);
    QSqlQuery held = call.db.prepare(owner.sql, owner.params);
    if (held.exec() && held.next()) {
        if (held.value(0).toString() != call.caller.userId)
            return std::unexpected(ApiError::make(409, QStringLiteral("23505"),
                                                  QStringLiteral("duplicate key value violates unique constraint "
                                                                 "\"skill_beacon_tokens_pkey\"")));
        return ServiceResponse::empty();
    }
    SqlFragment sql;
    sql.append(QStringLiteral("INSERT INTO skill_beacon_tokens (token_hash, user_id, token_prefix, created_at) VALUES ("))
        .bind(**hash)
        .append(QStringLiteral(", "))
        .bind(call.caller.userId)
        .append(QStringLiteral(", "))
        .bind(**prefix)
        .append(QStringLiteral(", "))
        .bind(call.db.nowMicros())
        .append(QStringLiteral(")"));
    if (const std::expected<void, ApiError> written = call.write(sql, QStringLiteral("skill_beacon_tokens")); !written)
        return std::unexpected(written.error());
    return ServiceResponse::empty();
}

} // namespace AccountProcedures
