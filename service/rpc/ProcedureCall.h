#pragma once

#include "ApiError.h"
#include "Caller.h"
#include "ServiceResponse.h"
#include "SqlFragment.h"

#include <QJsonObject>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>

class JsonWriter;
class QSqlQuery;
class ServiceDatabase;


// One call of a remote procedure: who calls, with which named arguments. The readers check
// each argument's type and answer the Postgres error a hosted project gives for a bad value.
struct ProcedureCall
{
    ServiceDatabase &db;
    Caller caller;
    QString name;
    QJsonObject arguments;

    // The whole number under `key` (`fallback` when absent); one outside [min, max] is refused.
    std::expected<qint64, ApiError> integer(const QString &key, qint64 fallback, qint64 min, qint64 max) const;
    // The argument as text; none when it is absent or null.
    std::expected<std::optional<QString>, ApiError> text(const QString &key, qsizetype maxLength) const;
    // A uuid argument in the stored (lower-case) form.
    std::expected<QString, ApiError> uuid(const QString &key) const;

    // Runs a read and answers its rows as a JSON array, each written by `writeRow`.
    std::expected<ServiceResponse, ApiError> rows(const SqlFragment &sql,
                                                  const std::function<void(JsonWriter &, const QSqlQuery &)> &writeRow) const;
    // Runs a write; SQLite's constraint failures become the Postgres errors of `table`.
    std::expected<void, ApiError> write(const SqlFragment &sql, const QString &table) const;

    // 401 for a procedure that needs a signed-in caller.
    ApiError notPermitted() const;
};

using ProcedureResult = std::expected<ServiceResponse, ApiError>;
