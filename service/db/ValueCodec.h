#pragma once

#include "ApiError.h"
#include "JsonWriter.h"
#include "TableSchema.h"

#include <QJsonValue>
#include <QVariant>

#include <expected>

struct sqlite3_stmt;

// Turns request values into stored values and stored values into JSON, by column type,
// with the Postgres errors for values that are not of the type. A null QVariant is SQL NULL.
namespace ValueCodec {

// A value of a JSON body (insert, update). JSON null is NULL.
std::expected<QVariant, ApiError> fromJson(const ColumnSchema &column, const QJsonValue &value);
// A filter value as text ("eq.<text>").
std::expected<QVariant, ApiError> fromText(const ColumnSchema &column, const QString &text);
// The stored value as JSON: timestamps in Postgres' form, uuids lower-case, documents as stored.
void write(JsonWriter &out, ColumnType type, const QVariant &stored);
// Column `column` of the statement's current row as JSON, the same text write() gives for
// it, read without a QVariant where the stored value allows.
void write(JsonWriter &out, ColumnType type, sqlite3_stmt *statement, int column);
// Column `column` of the statement's current row as Qt's SQLite driver reads it.
QVariant stored(sqlite3_stmt *statement, int column);

} // namespace ValueCodec
