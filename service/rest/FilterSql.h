#pragma once

#include "ApiError.h"
#include "RestQuery.h"
#include "SqlFragment.h"
#include "TableSchema.h"

#include <expected>

// The SQL of a filter on one table's row under `alias`. Columns are checked against the
// schema (42703), values converted to the column's type (22P02), and operators checked
// against the type (42883: no "like" on a uuid). Every value is a bound parameter.
namespace FilterSql {

std::expected<SqlFragment, ApiError> condition(const TableSchema &table, const FilterNode &node, const QString &alias);

// A "like" pattern ("%", "_", "*" for "%", "\" escapes) as a case-sensitive GLOB pattern.
QString likeToGlob(const QString &pattern);

} // namespace FilterSql
