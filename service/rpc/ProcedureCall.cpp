#include "ProcedureCall.h"

#include "JsonWriter.h"
#include "SchemaCatalog.h"
#include "ServiceDatabase.h"
#include "SqlFailure.h"
#include "SqlFragment.h"
#include "TextValue.h"
#include "UuidValue.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

std::expected<qint64, ApiError> ProcedureCall::integer(const QString &key, qint64 fallback, qint64 min, qint64 max) const
{
    const QJsonValue value = arguments.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || number != std::floor(number))
        return std::unexpected(ApiError::invalidText(QStringLiteral("integer"), value.toVariant().toString().left(80)));
    if (number < double(min) || number > double(max))
        return std::unexpected(ApiError::make(400, QStringLiteral("22023"),
                                              QStringLiteral("%1 must be between %2 and %3.").arg(key).arg(min).arg(max)));
    return qint64(number);
}

std::expected<std::optional<QString>, ApiError> ProcedureCall::text(const QString &key, qsizetype maxLength) const
{
    const QJsonValue value = arguments.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>();
    if (!value.isString())
        return std::unexpected(ApiError::invalidText(QStringLiteral("text"), value.toVariant().toString().left(80)));
    if (value.toString().size() > maxLength)
        return std::unexpected(ApiError::make(400, QStringLiteral("22001"),
                                              QStringLiteral("value too long for argument %1").arg(key)));
    if (const QString flaw = TextValue::flaw(value.toString()); !flaw.isEmpty())
        return std::unexpected(ApiError::unsupportedText(flaw));
    return std::optional<QString>(value.toString());
}

std::expected<QString, ApiError> ProcedureCall::uuid(const QString &key) const
{
    const QString text = arguments.value(key).toString();
    const std::optional<QString> id = UuidValue::normalize(text);
    if (!id)
        return std::unexpected(ApiError::invalidText(QStringLiteral("uuid"), text.left(80)));
    return *id;
}

ApiError ProcedureCall::notPermitted() const
{
    return ApiError::make(401, QStringLiteral("42501"), QStringLiteral("permission denied for function %1").arg(name));
}

std::expected<ServiceResponse, ApiError> ProcedureCall::rows(const SqlFragment &sql,
                                                             const std::function<void(JsonWriter &, const QSqlQuery &)> &writeRow) const
{
    QSqlQuery query = db.prepare(sql.sql, sql.params);
    if (!query.exec())
        return std::unexpected(SqlFailure::internal(name));
    JsonWriter out;
    out.beginArray();
    while (query.next())
        writeRow(out, query);
    out.endArray();
    return ServiceResponse::bytes(out.take(), "application/json; charset=utf-8");
}

std::expected<void, ApiError> ProcedureCall::write(const SqlFragment &sql, const QString &table) const
{
    QSqlQuery query = db.prepare(sql.sql, sql.params);
    if (query.exec())
        return {};
    const TableSchema *schema = db.catalog().table(table);
    if (schema)
        return std::unexpected(SqlFailure::fromError(query.lastError(), *schema));
    return std::unexpected(SqlFailure::isOutOfSpace(query.lastError()) ? SqlFailure::outOfSpace() : SqlFailure::internal(name));
}
