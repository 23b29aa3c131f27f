#pragma once

#include "ApiError.h"
#include "Caller.h"
#include "RestQuery.h"
#include "SchemaCatalog.h"
#include "SqlFragment.h"

#include <expected>
#include <vector>

// A select list checked against the schema: for the table and each embedded resource, the
// columns to fetch, the keys of the answer in select order, the filters that apply to it, and
// how it joins the row it is embedded in.
struct ReadNode
{
    struct Output
    {
        enum class Kind { Column, Embed };
        Kind kind = Kind::Column;
        QString key;
        int index = 0; // into fetchColumns, or into children
    };

    const TableSchema *table = nullptr;
    QString alias;        // the SQL alias, unique in the plan
    QString outputKey;    // for an embedded resource
    QString resourceName; // the table name as the select named it
    Relationship relation;
    bool inner = false;
    std::vector<Output> outputs;
    QStringList fetchColumns; // what is selected: the outputs' columns and the join keys
    std::vector<FilterNode> filters;
    std::vector<ReadNode> children;

    int fetchIndex(const QString &column); // adds the column when missing
    int fetchIndexOf(const QString &column) const;
};

class ReadPlan
{
public:
    // The plan of `select` (empty: every column) with the filters of `query`.
    static std::expected<ReadPlan, ApiError> build(const SchemaCatalog &catalog, const TableSchema &table,
                                                   const RestQuery &query);
    // Only the table's columns, no embedding (the rows of a write when nothing was selected).
    static ReadPlan allColumns(const TableSchema &table);

    const ReadNode &root() const { return m_root; }
    ReadNode &root() { return m_root; }

    // The condition a row of `node` must meet: the caller's read rule, the node's filters, and
    // for each "!inner" embedding, that a matching embedded row exists.
    static std::expected<SqlFragment, ApiError> condition(const SchemaCatalog &catalog, const ReadNode &node,
                                                          const Caller &caller);

private:
    ReadNode m_root;
};
