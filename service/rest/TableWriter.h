#pragma once

#include "ApiError.h"
#include "Caller.h"
#include "ReferencedRows.h"
#include "RestPreferences.h"
#include "RestQuery.h"
#include "RowRules.h"
#include "TableSchema.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <expected>
#include <optional>

class ServiceDatabase;

// Inserts, upserts, updates and deletes rows under the caller's row rules, inside the
// transaction the caller opened. Each call gives the SQLite row ids it wrote, for the answer.
//
// Rules work as Postgres row-level policies do: an insert must leave a row its writer may
// insert (else 42501); an update or delete reaches only rows the writer may read and change,
// and an update must leave a row the writer may still change. An upsert's proposed row must
// pass the insert rule before a conflict is looked for; a conflict with a row the writer may
// not read is refused as the insert rule refuses, and one with a row the writer may read but
// not change is refused as an update. A written key must name a row the writer may read
// (ReferencedRows), checked after the rules and before the row is stored.
class TableWriter
{
public:
    struct InsertOptions
    {
        std::optional<QStringList> columns; // "columns": which keys of each row are written
        QStringList onConflict;             // empty: the primary key
        RestPreferences::Resolution resolution = RestPreferences::Resolution::None;
    };

    TableWriter(ServiceDatabase &db, const Caller &caller);

    std::expected<QList<qint64>, ApiError> insert(const TableSchema &table, const QJsonValue &body,
                                                  const InsertOptions &options);
    // The rows that `filters` (the table's own) select and the caller may change or delete.
    std::expected<QList<qint64>, ApiError> targets(const TableSchema &table, const std::vector<ScopedFilter> &filters,
                                                   const std::vector<OrderTerm> &order, std::optional<qint64> limit,
                                                   TableAction action);
    std::expected<void, ApiError> update(const TableSchema &table, const QJsonObject &values, const QList<qint64> &rowIds);
    std::expected<void, ApiError> remove(const TableSchema &table, const QList<qint64> &rowIds);

private:
    using Row = QList<QPair<QString, QVariant>>;

    std::expected<QList<Row>, ApiError> rowsFrom(const TableSchema &table, const QJsonValue &body,
                                                 const std::optional<QStringList> &columns) const;
    std::expected<qint64, ApiError> insertRow(const TableSchema &table, const Row &row);
    // A new row, checked against the rules once stored.
    std::expected<std::optional<qint64>, ApiError> insertNew(const TableSchema &table, const Row &row);
    // The upsert of `row` over the stored row `existing`; none when the duplicate is ignored.
    std::expected<std::optional<qint64>, ApiError> mergeInto(const TableSchema &table, const Row &row, qint64 existing,
                                                             RestPreferences::Resolution resolution, const QSet<qint64> &touched);
    std::expected<std::optional<qint64>, ApiError> conflictingRow(const TableSchema &table, const QStringList &key,
                                                                  const Row &row);
    std::expected<void, ApiError> updateRow(const TableSchema &table, const Row &row, const QList<qint64> &rowIds);
    // Whether every one of the stored rows `rowIds` passes the caller's rule for `action` with
    // `changes` applied (none: as stored); with no rows, whether a new row of just `changes`
    // would. Checked before a write, as Postgres does, so that a refused write never reaches a
    // constraint whose error would tell about rows the writer may not see; and after it, on
    // the rows as stored.
    std::expected<bool, ApiError> rowsPass(const TableSchema &table, TableAction action, const QList<qint64> &rowIds,
                                           const Row &changes = {});
    // rowsPass, with a refusal (42501) when a row does not pass.
    std::expected<void, ApiError> mustPass(const TableSchema &table, TableAction action, const QList<qint64> &rowIds,
                                           const Row &changes = {});
    ApiError refused(const TableSchema &table, bool usingExpression = false) const;
    // The statement for `sql` with `params` bound in order, prepared once per writer: the rows
    // of a batch repeat the same few statements.
    QSqlQuery &statement(const QString &sql, const QVariantList &params);
    ApiError constraintFailure(const TableSchema &table, const QSqlError &error, const Row &row);

    ServiceDatabase &m_db;
    const Caller &m_caller;
    ReferencedRows m_references;
    QHash<QString, QSqlQuery> m_statements;
};
