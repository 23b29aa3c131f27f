#include "FeedAccess.h"

#include "RowRules.h"
#include "RuleSql.h"
#include "ServiceDatabase.h"

#include <QSqlQuery>

namespace {

int columnIndex(const TableSchema &table, const QString &name)
{
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (table.columns[i].name == name)
            return int(i);
    }
    return -1;
}

bool reachesParent(const RowRule &rule)
{
    for (const auto &clause : rule.anyOf) {
        for (const RuleTerm &term : clause) {
            if (term.kind == RuleTerm::Kind::Parent)
                return true;
        }
    }
    return false;
}

} // namespace

FeedAccess::FeedAccess(ServiceDatabase &db)
    : m_db(db)
{
}

bool FeedAccess::mayRead(const Caller &caller, const RowChange &change)
{
    const TableRules *rules = RowRules::forTable(change.table->name);
    if (!rules)
        return false;
    if (reachesParent(rules->read))
        return askDatabase(caller, change);
    const QVariantList &row = change.values();
    for (const auto &clause : rules->read.anyOf) {
        const bool holds = std::all_of(clause.begin(), clause.end(), [&](const RuleTerm &term) {
            const QVariant value = row.value(columnIndex(*change.table, term.column));
            if (term.kind == RuleTerm::Kind::Owner)
                return caller.isSignedIn() && value.toString() == caller.userId;
            return !value.isNull() && value.toLongLong() != 0;
        });
        if (holds)
            return true;
    }
    return false;
}

bool FeedAccess::askDatabase(const Caller &caller, const RowChange &change)
{
    // The row's values as a one-row table, under the same rule a read would use.
    SqlFragment sql;
    sql.append(QStringLiteral("SELECT 1 FROM (SELECT "));
    const QVariantList &row = change.values();
    for (size_t i = 0; i < change.table->columns.size(); ++i) {
        if (i > 0)
            sql.append(QStringLiteral(", "));
        sql.bind(row.value(int(i))).append(QStringLiteral(" AS \"") + change.table->columns[i].name + QLatin1Char('"'));
    }
    RuleSql rules(m_db.catalog(), caller);
    sql.append(QStringLiteral(") AS t0 WHERE ")).append(rules.condition(change.table->name, TableAction::Read, QStringLiteral("t0")));
    QSqlQuery query = m_db.prepare(sql.sql, sql.params);
    return query.exec() && query.next();
}
