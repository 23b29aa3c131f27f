#include "RuleSql.h"

#include "SchemaCatalog.h"

#include <algorithm>

namespace {

constexpr int maxParentDepth = 4;

} // namespace

RuleSql::RuleSql(const SchemaCatalog &catalog, const Caller &caller)
    : m_catalog(catalog)
    , m_caller(caller)
{
}

SqlFragment RuleSql::condition(const QString &table, TableAction action, const QString &alias)
{
    const TableRules *rules = RowRules::forTable(table);
    if (!rules)
        return SqlFragment{QStringLiteral("0"), {}};
    const RowRule &rule = rules->rule(action);
    const auto heldForCaller = [this](const RuleTerm &term) {
        return term.kind == RuleTerm::Kind::Owner && m_callerColumns.contains(term.column);
    };
    if (m_caller.isSignedIn() && !m_callerColumns.isEmpty()) {
        for (const auto &clause : rule.anyOf) {
            if (!clause.empty() && std::all_of(clause.begin(), clause.end(), heldForCaller))
                return SqlFragment{QStringLiteral("1"), {}};
        }
    }
    return ruleCondition(table, rule, alias, 0);
}

SqlFragment RuleSql::ruleCondition(const QString &table, const RowRule &rule, const QString &alias, int depth)
{
    if (rule.anyOf.empty() || depth > maxParentDepth)
        return SqlFragment{QStringLiteral("0"), {}};
    SqlFragment out;
    out.append(QStringLiteral("("));
    bool firstClause = true;
    for (const auto &clause : rule.anyOf) {
        out.append(firstClause ? QStringLiteral("(") : QStringLiteral(" OR ("));
        firstClause = false;
        bool firstTerm = true;
        for (const RuleTerm &term : clause) {
            if (!firstTerm)
                out.append(QStringLiteral(" AND "));
            firstTerm = false;
            out.append(termCondition(table, term, alias, depth));
        }
        out.append(QStringLiteral(")"));
    }
    out.append(QStringLiteral(")"));
    return out;
}

SqlFragment RuleSql::termCondition(const QString &table, const RuleTerm &term, const QString &alias, int depth)
{
    SqlFragment out;
    switch (term.kind) {
    case RuleTerm::Kind::Owner:
        if (!m_caller.isSignedIn())
            return SqlFragment{QStringLiteral("0"), {}};
        out.append(SqlFragment::column(alias, term.column) + QStringLiteral(" = ")).bind(m_caller.userId);
        return out;
    case RuleTerm::Kind::Flag:
        out.append(SqlFragment::column(alias, term.column) + QStringLiteral(" = 1"));
        return out;
    case RuleTerm::Kind::Parent:
        break;
    }
    const TableSchema *schema = m_catalog.table(table);
    const TableRules *parentRules = RowRules::forTable(term.parentTable);
    if (!schema || !parentRules)
        return SqlFragment{QStringLiteral("0"), {}};
    QString referenced;
    for (const ForeignKey &key : schema->foreignKeys) {
        if (key.column == term.column && key.referencedTable == term.parentTable)
            referenced = key.referencedColumn;
    }
    if (referenced.isEmpty())
        return SqlFragment{QStringLiteral("0"), {}};
    const QString parentAlias = QStringLiteral("r%1").arg(++m_aliases);
    out.append(QStringLiteral("EXISTS (SELECT 1 FROM %1 AS %2 WHERE %3 = %4 AND ")
                   .arg(SqlFragment::table(term.parentTable), parentAlias, SqlFragment::column(parentAlias, referenced),
                        SqlFragment::column(alias, term.column)));
    out.append(ruleCondition(term.parentTable, parentRules->rule(term.parentAction), parentAlias, depth + 1));
    out.append(QStringLiteral(")"));
    return out;
}
