#pragma once

#include "ApiError.h"
#include "RestQuery.h"
#include "ServiceRequest.h"

#include <expected>

// Reads a table request's query items: "select", filters ("col=op.value", "not." negation,
// "in.(…)" lists), "or=(…)"/"and=(…)" groups, "order", "limit", "offset", "on_conflict" and
// "columns". Values are taken apart here and never joined into SQL: the planner checks every
// name against the schema. Anything this service does not speak gets a 400 (PGRST100) that
// says what could not be read.
namespace RestQueryParser {

std::expected<RestQuery, ApiError> parse(const QueryItems &items);

std::expected<std::vector<SelectItem>, ApiError> parseSelect(const QString &text);
// The value of "or"/"and": "(a.eq.1,b.in.(2,3),not.and(c.is.null,d.gt.4))".
std::expected<FilterNode, ApiError> parseLogic(FilterNode::Kind kind, const QString &text);
// The value of a filter item: "eq.5", "not.in.(a,b)", "is.null".
std::expected<FilterNode, ApiError> parseFilter(const QString &column, const QString &text);
std::expected<std::vector<OrderTerm>, ApiError> parseOrder(const QString &text);
// "a,b" or "\"a\",\"b\"" (on_conflict, columns).
std::expected<QStringList, ApiError> parseColumnList(const QString &text);

} // namespace RestQueryParser
