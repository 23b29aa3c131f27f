#pragma once

#include "ApiError.h"
#include "TableSchema.h"

#include <QHash>
#include <QSqlError>
#include <QVariant>

// Turns SQLite's constraint failures into the Postgres errors a hosted project answers with:
// 23505 unique violation (409), 23502 not-null violation (400), 23503 foreign key (409);
// a write the disk has no room for is 53100 (507). Anything else is an internal error (500).
namespace SqlFailure {

// `row` holds the values written, for the "Key (…)=(…)" details.
ApiError fromError(const QSqlError &error, const TableSchema &table, const QHash<QString, QVariant> &row = {});
ApiError foreignKey(const TableSchema &table, const ForeignKey &key, const QVariant &value);
ApiError internal(const QString &what);
// Whether SQLite failed for want of space (SQLITE_FULL), and the answer for it.
bool isOutOfSpace(const QSqlError &error);
ApiError outOfSpace();

} // namespace SqlFailure
