#pragma once

#include <QString>

#include <optional>

// The column types of the schema, named in the migrations as in Postgres. The database keeps
// uuid as lower-case text, boolean as 0/1, timestamptz as microseconds since the epoch, and
// jsonb and text[] as compact JSON text.
enum class ColumnType { Uuid, Text, Boolean, Integer, BigInt, Double, Timestamptz, Jsonb, TextArray };

// From a declared type in a migration ("uuid", "double precision", "text[]"…).
std::optional<ColumnType> columnTypeFromDeclared(const QString &declared);
// The Postgres name, as error messages give it.
QString postgresTypeName(ColumnType type);
// Whether text filters (like, ilike) apply.
bool isTextual(ColumnType type);
// Whether eq, gt, in… apply (not to JSON documents and arrays).
bool isComparable(ColumnType type);
