#pragma once

#include "Caller.h"
#include "RowRules.h"
#include "SqlFragment.h"

class SchemaCatalog;

// The SQL condition of a row rule for one caller, on the row under `alias`:
//   Owner  alias."user_id" = ?  (the caller's id; never true without a sign-in)
//   Flag   alias."is_public" = 1
//   Parent EXISTS (SELECT 1 FROM parent AS pN WHERE pN.key = alias.column AND <parent's rule>)
class RuleSql
{
public:
    RuleSql(const SchemaCatalog &catalog, const Caller &caller);

    SqlFragment condition(const QString &table, TableAction action, const QString &alias);
    // Columns of the table that every row asked for holds the caller's id in (a filter of the
    // read says so). A clause of the table's rule made of owner terms on these columns holds
    // for all those rows, and condition() is then "1": the rule is not checked row by row.
    void setCallerColumns(QStringList columns) { m_callerColumns = std::move(columns); }

private:
    SqlFragment ruleCondition(const QString &table, const RowRule &rule, const QString &alias, int depth);
    SqlFragment termCondition(const QString &table, const RuleTerm &term, const QString &alias, int depth);

    const SchemaCatalog &m_catalog;
    const Caller &m_caller;
    int m_aliases = 0;
    QStringList m_callerColumns;
};
