#pragma once

#include "ApiError.h"
#include "Caller.h"
#include "TableSchema.h"

#include <QList>
#include <QPair>
#include <QVariant>

#include <expected>

class ServiceDatabase;

// A write may point only at rows its writer may read. Through each foreign key to a served
// table, the row a written value names must pass that table's read rule for the caller; a
// hidden row gets exactly the answer of a missing one (23503), so a write neither tells that
// it exists nor touches it (the counters its triggers keep do not move). Keys to tables that
// are not served are left to the database.
class ReferencedRows
{
public:
    ReferencedRows(ServiceDatabase &db, const Caller &caller);

    // Every non-null value of `row` in a foreign key column of `table`.
    std::expected<void, ApiError> check(const TableSchema &table, const QList<QPair<QString, QVariant>> &row) const;
    // Whether `table` holds a row whose `column` is `value` and which the caller may read.
    std::expected<bool, ApiError> visible(const QString &table, const QString &column, const QVariant &value) const;

private:
    ServiceDatabase &m_db;
    const Caller &m_caller;
};
