#include "ReferencedRows.h"

#include "RowRules.h"
#include "RuleSql.h"
#include "ServiceDatabase.h"
#include "SqlFailure.h"

#include <QSqlError>
#include <QSqlQuery>

ReferencedRows::ReferencedRows(ServiceDatabase &db, const Caller &caller)
    : m_db(db)
    , m_caller(caller)
{
}

std::expected<void, ApiError> ReferencedRows::check(const TableSchema &table, const QList<QPair<QString, QVariant>> &row) const
{
    for (const ForeignKey &key : table.foreignKeys) {
        if (!RowRules::forTable(key.referencedTable))
            continue;
        for (const auto &[column, value] : row) {
            if (column != key.column || value.isNull())
                continue;
            const std::expected<bool, ApiError> seen = visible(key.referencedTable, key.referencedColumn, value);
            if (!seen)
                return std::unexpected(seen.error());
            if (!*seen)
                return std::unexpected(SqlFailure::foreignKey(table, key, value));
        }
    }
    return {};
}

std::expected<bool, ApiError> ReferencedRows::visible(const QString &table, const QString &column, const QVariant &value) const
{
    const QString alias = QStringLiteral("t0");
    RuleSql rules(m_db.catalog(), m_caller);
    SqlFragment sql;
    sql.append(QStringLiteral("SELECT 1 FROM %1 AS %2 WHERE %3 = ").arg(SqlFragment::table(table), alias, SqlFragment::column(alias, column)))
        .bind(value)
        .append(QStringLiteral(" AND "))
        .append(rules.condition(table, TableAction::Read, alias));
    QSqlQuery query = m_db.prepare(sql.sql, sql.params);
    if (!query.exec())
        return std::unexpected(SqlFailure::internal(query.lastError().text()));
    return query.next();
}
