#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A table request's query string, parsed but not yet checked against the schema.

// One item of a select list: "*", a column ("alias:column"), or an embedded resource
// ("alias:table!hint!inner(…)").
struct SelectItem
{
    enum class Kind { Star, Column, Embed };
    Kind kind = Kind::Column;
    QString name;  // column or table
    QString alias; // the output key when set
    QString hint;  // embed: the foreign key to follow (column or constraint name)
    bool inner = false;
    std::vector<SelectItem> children;

    QString outputKey() const { return alias.isEmpty() ? name : alias; }
};

// "col=op.value": one condition. `values` holds the items of "in.(…)". A condition on a key
// inside a jsonb column ("consent_snapshot->>save_archive") names the keys in `jsonPath`; the
// last one is read as text, as Postgres' "->>" does.
struct RestFilterCondition
{
    QString column;
    QStringList jsonPath;
    QString op; // eq neq gt gte lt lte like ilike is in
    QString value;
    QStringList values;
};

// A condition or a group of them ("or=(…)", "and=(…)"), any of which may be negated.
struct FilterNode
{
    enum class Kind { Condition, And, Or };
    Kind kind = Kind::Condition;
    bool negated = false;
    RestFilterCondition condition;
    std::vector<FilterNode> children;
};

// A filter with the path of the embedded resource it applies to ("samples.profiles.username"
// filters the embedded "profiles" of the embedded "samples"); the path is empty for the table.
struct ScopedFilter
{
    QStringList path;
    FilterNode node;
};

struct OrderTerm
{
    QString column;
    bool ascending = true;
    std::optional<bool> nullsFirst; // unset: Postgres' default (last ascending, first descending)
};

struct RestQuery
{
    std::vector<SelectItem> select; // empty: every column
    bool hasSelect = false;
    std::vector<ScopedFilter> filters;
    std::vector<OrderTerm> order;
    std::optional<qint64> limit;
    std::optional<qint64> offset;
    QStringList onConflict;
    std::optional<QStringList> columns;
};
