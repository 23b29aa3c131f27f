#include "FeedProcedures.h"

#include "DiscoverRows.h"
#include "JsonWriter.h"

namespace {

constexpr qint64 maxPage = 100;

// The public designs of other people, in `order`, one page of them.
std::expected<SqlFragment, ApiError> page(const ProcedureCall &call, const QString &order)
{
    const std::expected<qint64, ApiError> limit = call.integer(QStringLiteral("result_limit"), 30, 0, maxPage);
    if (!limit)
        return std::unexpected(limit.error());
    const std::expected<qint64, ApiError> offset = call.integer(QStringLiteral("result_offset"), 0, 0, qint64(1) << 40);
    if (!offset)
        return std::unexpected(offset.error());
    SqlFragment sql = DiscoverRows::select();
    if (call.caller.isSignedIn())
        sql.append(QStringLiteral(" AND s.user_id <> ")).bind(call.caller.userId);
    sql.append(QStringLiteral(" ORDER BY ") + order + QStringLiteral(", s.id LIMIT "));
    sql.bind(*limit).append(QStringLiteral(" OFFSET ")).bind(*offset);
    return sql;
}

} // namespace

namespace FeedProcedures {

ProcedureResult forYou(const ProcedureCall &call)
{
    // The refresh token only asks a hosted feed for a fresh shuffle; this order is stable.
    if (const auto refresh = call.integer(QStringLiteral("refresh_token"), 0, 0, qint64(1) << 40); !refresh)
        return std::unexpected(refresh.error());
    const std::expected<SqlFragment, ApiError> sql = page(call, QStringLiteral("s.created_at DESC, popularity DESC"));
    if (!sql)
        return std::unexpected(sql.error());
    return call.rows(*sql, [](JsonWriter &out, const QSqlQuery &row) {
        out.beginObject();
        out.key(u"sample");
        DiscoverRows::write(out, row);
        out.endObject();
    });
}

ProcedureResult trending(const ProcedureCall &call)
{
    const std::expected<SqlFragment, ApiError> sql = page(call, QStringLiteral("popularity DESC, s.created_at DESC"));
    if (!sql)
        return std::unexpected(sql.error());
    return call.rows(*sql, &DiscoverRows::write);
}

} // namespace FeedProcedures
