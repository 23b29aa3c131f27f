#include "ReadPlan.h"

#include "FilterSql.h"
#include "RowRules.h"
#include "RuleSql.h"
#include "ValueCodec.h"

#include <algorithm>

namespace {

struct Builder
{
    const SchemaCatalog &catalog;
    int aliases = 0;

    QString nextAlias() { return QStringLiteral("t%1").arg(aliases++); }

    void addAllColumns(ReadNode &node)
    {
        for (const ColumnSchema &column : node.table->columns)
            node.outputs.push_back({ReadNode::Output::Kind::Column, column.name, node.fetchIndex(column.name)});
    }

    std::expected<void, ApiError> addItems(ReadNode &node, const std::vector<SelectItem> &items)
    {
        if (items.empty()) {
            addAllColumns(node);
            return {};
        }
        for (const SelectItem &item : items) {
            switch (item.kind) {
            case SelectItem::Kind::Star:
                addAllColumns(node);
                break;
            case SelectItem::Kind::Column:
                if (!node.table->column(item.name))
                    return std::unexpected(ApiError::unknownColumn(node.table->name, item.name));
                node.outputs.push_back({ReadNode::Output::Kind::Column, item.outputKey(), node.fetchIndex(item.name)});
                break;
            case SelectItem::Kind::Embed: {
                const std::expected<void, ApiError> embedded = addEmbed(node, item);
                if (!embedded)
                    return embedded;
                break;
            }
            }
        }
        return {};
    }

    std::expected<void, ApiError> addEmbed(ReadNode &node, const SelectItem &item)
    {
        const std::vector<Relationship> found = catalog.relationships(*node.table, item.name, item.hint);
        if (found.empty() || !RowRules::forTable(item.name))
            return std::unexpected(ApiError::make(
                400, QStringLiteral("PGRST200"),
                QStringLiteral("Could not find a relationship between '%1' and '%2' in the schema cache").arg(node.table->name, item.name),
                QStringLiteral("Searched for a foreign key relationship between '%1' and '%2'%3.")
                    .arg(node.table->name, item.name,
                         item.hint.isEmpty() ? QString() : QStringLiteral(" using the hint '%1'").arg(item.hint))));
        if (found.size() > 1)
            return std::unexpected(ApiError::make(
                300, QStringLiteral("PGRST201"),
                QStringLiteral("Could not embed because more than one relationship was found for '%1' and '%2'").arg(node.table->name, item.name),
                QJsonValue::Null,
                QStringLiteral("Name the foreign key to follow, e.g. '%1!<column>(…)'").arg(item.name)));
        ReadNode child;
        child.table = found.front().target;
        child.alias = nextAlias();
        child.outputKey = item.outputKey();
        child.resourceName = item.name;
        child.relation = found.front();
        child.inner = item.inner;
        node.fetchIndex(child.relation.parentColumn);
        child.fetchIndex(child.relation.targetColumn);
        const std::expected<void, ApiError> added = addItems(child, item.children);
        if (!added)
            return added;
        node.outputs.push_back({ReadNode::Output::Kind::Embed, child.outputKey, int(node.children.size())});
        node.children.push_back(std::move(child));
        return {};
    }
};

ReadNode *findScope(ReadNode &root, const QStringList &path)
{
    ReadNode *node = &root;
    for (const QString &name : path) {
        ReadNode *next = nullptr;
        for (ReadNode &child : node->children) {
            if (child.outputKey == name || child.resourceName == name) {
                next = &child;
                break;
            }
        }
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

std::expected<void, ApiError> appendCondition(SqlFragment &where, const std::expected<SqlFragment, ApiError> &part)
{
    if (!part)
        return std::unexpected(part.error());
    where.append(QStringLiteral(" AND ")).append(*part);
    return {};
}

// The columns that filters of the read pin to the caller's id ("user_id=eq.<own id>", not
// negated, not inside "or"/"and", not a path into a document): every row read holds the id in
// them, compared exactly as a rule's owner term compares it.
QStringList callerColumns(const TableSchema &table, const std::vector<FilterNode> &filters, const Caller &caller)
{
    QStringList columns;
    if (!caller.isSignedIn())
        return columns;
    for (const FilterNode &filter : filters) {
        const RestFilterCondition &condition = filter.condition;
        if (filter.kind != FilterNode::Kind::Condition || filter.negated || !condition.jsonPath.isEmpty()
            || condition.op != QLatin1String("eq"))
            continue;
        const ColumnSchema *column = table.column(condition.column);
        if (!column)
            continue;
        const std::expected<QVariant, ApiError> value = ValueCodec::fromText(*column, condition.value);
        if (value && value->typeId() == QMetaType::QString && value->toString() == caller.userId)
            columns.append(column->name);
    }
    return columns;
}

// Whether `node` is the table's lookup (RowLookup): a read of the table itself by a signed-in
// caller, filtered only by equality on the lookup's key, selecting only the key and its answers.
bool isRowLookup(const ReadNode &node, const Caller &caller)
{
    const TableRules *rules = RowRules::forTable(node.table->name);
    if (!rules || rules->lookup.key.isEmpty() || !caller.isSignedIn() || !node.outputKey.isEmpty()
        || !node.children.empty() || node.filters.empty())
        return false;
    const RowLookup &lookup = rules->lookup;
    const bool filtersByKey = std::all_of(node.filters.begin(), node.filters.end(), [&lookup](const FilterNode &filter) {
        return filter.kind == FilterNode::Kind::Condition && !filter.negated && filter.condition.jsonPath.isEmpty()
               && filter.condition.op == QLatin1String("eq") && filter.condition.column == lookup.key;
    });
    const bool answersOnly = std::all_of(node.fetchColumns.begin(), node.fetchColumns.end(), [&lookup](const QString &column) {
        return column == lookup.key || lookup.answers.contains(column);
    });
    return filtersByKey && answersOnly;
}

} // namespace

int ReadNode::fetchIndex(const QString &column)
{
    const int index = fetchIndexOf(column);
    if (index >= 0)
        return index;
    fetchColumns.append(column);
    return int(fetchColumns.size() - 1);
}

int ReadNode::fetchIndexOf(const QString &column) const
{
    return int(fetchColumns.indexOf(column));
}

std::expected<ReadPlan, ApiError> ReadPlan::build(const SchemaCatalog &catalog, const TableSchema &table,
                                                  const RestQuery &query)
{
    ReadPlan plan;
    Builder builder{catalog};
    plan.m_root.table = &table;
    plan.m_root.alias = builder.nextAlias();
    plan.m_root.resourceName = table.name;
    const std::expected<void, ApiError> built = builder.addItems(plan.m_root, query.select);
    if (!built)
        return std::unexpected(built.error());
    for (const ScopedFilter &filter : query.filters) {
        ReadNode *scope = findScope(plan.m_root, filter.path);
        if (!scope)
            return std::unexpected(ApiError::make(
                400, QStringLiteral("PGRST108"),
                QStringLiteral("'%1' is not an embedded resource in this request").arg(filter.path.join(QLatin1Char('.'))),
                QJsonValue::Null,
                QStringLiteral("Add '%1' to the 'select' parameter to filter on it.").arg(filter.path.join(QLatin1Char('.')))));
        scope->filters.push_back(filter.node);
    }
    return plan;
}

ReadPlan ReadPlan::allColumns(const TableSchema &table)
{
    ReadPlan plan;
    plan.m_root.table = &table;
    plan.m_root.alias = QStringLiteral("t0");
    plan.m_root.resourceName = table.name;
    for (const ColumnSchema &column : table.columns)
        plan.m_root.outputs.push_back({ReadNode::Output::Kind::Column, column.name, plan.m_root.fetchIndex(column.name)});
    return plan;
}

std::expected<SqlFragment, ApiError> ReadPlan::condition(const SchemaCatalog &catalog, const ReadNode &node,
                                                         const Caller &caller)
{
    RuleSql rules(catalog, caller);
    rules.setCallerColumns(callerColumns(*node.table, node.filters, caller));
    SqlFragment where = isRowLookup(node, caller) ? SqlFragment{QStringLiteral("1"), {}}
                                                  : rules.condition(node.table->name, TableAction::Read, node.alias);
    for (const FilterNode &filter : node.filters) {
        const auto added = appendCondition(where, FilterSql::condition(*node.table, filter, node.alias));
        if (!added)
            return std::unexpected(added.error());
    }
    for (const ReadNode &child : node.children) {
        if (!child.inner)
            continue;
        const std::expected<SqlFragment, ApiError> match = condition(catalog, child, caller);
        if (!match)
            return match;
        SqlFragment exists;
        exists.append(QStringLiteral("EXISTS (SELECT 1 FROM %1 AS %2 WHERE %3 = %4 AND ")
                          .arg(SqlFragment::table(child.table->name), child.alias,
                               SqlFragment::column(child.alias, child.relation.targetColumn),
                               SqlFragment::column(node.alias, child.relation.parentColumn)))
            .append(*match)
            .append(QStringLiteral(")"));
        where.append(QStringLiteral(" AND ")).append(exists);
    }
    return where;
}
