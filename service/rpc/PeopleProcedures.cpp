#include "PeopleProcedures.h"

#include "JsonWriter.h"
#include "ReferencedRows.h"
#include "RowValues.h"
#include "RuleSql.h"
#include "ServiceDatabase.h"
#include "SqlFailure.h"
#include "Timestamp.h"

#include <QSqlQuery>

namespace {

using RowValues::optionalText;

// {"id","username","display_name","avatar_path"} from four columns starting at `first`.
void writePerson(JsonWriter &out, const QSqlQuery &row, int first)
{
    out.beginObject();
    out.key(u"id");
    out.string(row.value(first).toString());
    optionalText(out, u"username", row.value(first + 1));
    optionalText(out, u"display_name", row.value(first + 2));
    optionalText(out, u"avatar_path", row.value(first + 3));
    out.endObject();
}

} // namespace

namespace PeopleProcedures {

ProcedureResult followSuggestions(const ProcedureCall &call)
{
    const std::expected<qint64, ApiError> limit = call.integer(QStringLiteral("result_limit"), 40, 0, 100);
    if (!limit)
        return std::unexpected(limit.error());
    const QString me = call.caller.userId;
    SqlFragment sql;
    sql.append(QStringLiteral("SELECT p.id, p.username, p.display_name, p.avatar_path,"
                              " EXISTS (SELECT 1 FROM follows a JOIN follows b ON b.follower_id = a.following_id"
                              " WHERE a.follower_id = "))
        .bind(me)
        .append(QStringLiteral(" AND b.following_id = p.id) AS mutual,"
                               " (SELECT count(*) FROM follows f WHERE f.following_id = p.id) AS followers"
                               " FROM profiles p WHERE p.is_profile_public = 1 AND p.id <> "))
        .bind(me)
        .append(QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM follows f WHERE f.following_id = p.id AND f.follower_id = "))
        .bind(me)
        .append(QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM friend_suggestion_dismissals d"
                               " WHERE d.hidden_user_id = p.id AND d.user_id = "))
        .bind(me)
        .append(QStringLiteral(") ORDER BY followers DESC, mutual DESC, p.created_at DESC, p.id LIMIT "))
        .bind(*limit);
    return call.rows(sql, [](JsonWriter &out, const QSqlQuery &row) {
        const bool mutual = row.value(4).toBool();
        out.beginObject();
        out.key(u"profile");
        writePerson(out, row, 0);
        out.key(u"reason");
        if (mutual)
            out.string(u"Followed by people you follow");
        else
            out.null();
        out.key(u"reason_code");
        out.string(mutual ? u"mutual_follow" : u"vorla");
        out.endObject();
    });
}

ProcedureResult dismissSuggestion(const ProcedureCall &call)
{
    const std::expected<QString, ApiError> hidden = call.uuid(QStringLiteral("p_hidden_user_id"));
    if (!hidden)
        return std::unexpected(hidden.error());
    const std::expected<std::optional<QString>, ApiError> reason = call.text(QStringLiteral("p_reason"), 200);
    if (!reason)
        return std::unexpected(reason.error());
    // An account the caller may not see gets the answer of one that does not exist.
    const std::expected<bool, ApiError> known
        = ReferencedRows(call.db, call.caller).visible(QStringLiteral("profiles"), QStringLiteral("id"), *hidden);
    if (!known)
        return std::unexpected(known.error());
    if (!*known)
        return std::unexpected(ApiError::make(409, QStringLiteral("23503"),
                                              QStringLiteral("insert or update on table \"friend_suggestion_dismissals\" "
                                                             "violates foreign key constraint "
                                                             "\"friend_suggestion_dismissals_hidden_user_id_fkey\"")));
    SqlFragment sql;
    sql.append(QStringLiteral("INSERT INTO friend_suggestion_dismissals (user_id, hidden_user_id, reason, created_at) VALUES ("))
        .bind(call.caller.userId)
        .append(QStringLiteral(", "))
        .bind(*hidden)
        .append(QStringLiteral(", "))
        .bind(reason->has_value() ? QVariant(**reason) : QVariant())
        .append(QStringLiteral(", "))
        .bind(call.db.nowMicros())
        .append(QStringLiteral(") ON CONFLICT (user_id, hidden_user_id) DO UPDATE SET reason = excluded.reason"));
    if (const std::expected<void, ApiError> written = call.write(sql, QStringLiteral("friend_suggestion_dismissals")); !written)
        return std::unexpected(written.error());
    return ServiceResponse::empty();
}

ProcedureResult comments(const ProcedureCall &call)
{
    const std::expected<QString, ApiError> sample = call.uuid(QStringLiteral("p_sample_id"));
    if (!sample)
        return std::unexpected(sample.error());
    const std::expected<qint64, ApiError> limit = call.integer(QStringLiteral("result_limit"), 50, 0, 200);
    if (!limit)
        return std::unexpected(limit.error());
    const std::expected<qint64, ApiError> offset = call.integer(QStringLiteral("result_offset"), 0, 0, qint64(1) << 40);
    if (!offset)
        return std::unexpected(offset.error());
    RuleSql rules(call.db.catalog(), call.caller);
    // The page of newest comments, read oldest first; a design the caller may not see has none.
    SqlFragment sql;
    sql.append(QStringLiteral("SELECT * FROM (SELECT c.id, c.user_id, c.body, c.created_at,"
                              " a.id, a.username, a.display_name, a.avatar_path"
                              " FROM comments c JOIN samples AS t0 ON t0.id = c.sample_id"
                              " LEFT JOIN profiles AS t1 ON t1.id = c.user_id AND "))
        .append(rules.condition(QStringLiteral("profiles"), TableAction::Read, QStringLiteral("t1")))
        .append(QStringLiteral(" LEFT JOIN profiles a ON a.id = t1.id WHERE c.sample_id = "))
        .bind(*sample)
        .append(QStringLiteral(" AND "))
        .append(rules.condition(QStringLiteral("samples"), TableAction::Read, QStringLiteral("t0")))
        .append(QStringLiteral(" ORDER BY c.created_at DESC, c.id DESC LIMIT "))
        .bind(*limit)
        .append(QStringLiteral(" OFFSET "))
        .bind(*offset)
        .append(QStringLiteral(") ORDER BY 4, 1"));
    return call.rows(sql, [](JsonWriter &out, const QSqlQuery &row) {
        out.beginObject();
        out.key(u"id");
        out.string(row.value(0).toString());
        out.key(u"user_id");
        out.string(row.value(1).toString());
        out.key(u"body");
        out.string(row.value(2).toString());
        out.key(u"created_at");
        out.string(Timestamp::format(row.value(3).toLongLong()));
        out.key(u"author");
        if (row.value(4).isNull())
            out.null();
        else
            writePerson(out, row, 4);
        out.endObject();
    });
}

} // namespace PeopleProcedures
