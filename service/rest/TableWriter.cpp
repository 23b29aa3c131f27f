#include "TableWriter.h"

#include "FilterSql.h"
#include "RuleSql.h"
#include "ServiceDatabase.h"
#include "SqlFailure.h"
#include "ValueCodec.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr qsizetype idsPerQuery = 500;

ApiError invalidJson(const QString &details = {})
{
    return ApiError::make(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"),
                          details.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(details));
}

ApiError unknownBodyColumn(const TableSchema &table, const QString &column)
{
    return ApiError::make(400, QStringLiteral("PGRST204"),
                          QStringLiteral("Could not find the '%1' column of '%2' in the schema cache").arg(column.left(80), table.name));
}

QHash<QString, QVariant> asHash(const QList<QPair<QString, QVariant>> &row)
{
    QHash<QString, QVariant> values;
    for (const auto &[column, value] : row)
        values.insert(column, value);
    return values;
}

// "t0.rowid IN (?, ?, …)" for one chunk of ids.
SqlFragment idsIn(const QString &expression, const QList<qint64> &ids)
{
    SqlFragment in;
    in.append(expression + QStringLiteral(" IN ("));
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0)
            in.append(QStringLiteral(", "));
        in.bind(ids[i]);
    }
    return in.append(QStringLiteral(")"));
}

} // namespace

TableWriter::TableWriter(ServiceDatabase &db, const Caller &caller)
    : m_db(db)
    , m_caller(caller)
    , m_references(db, caller)
{
}

ApiError TableWriter::refused(const TableSchema &table, bool usingExpression) const
{
    return ApiError::make(m_caller.isSignedIn() ? 403 : 401, QStringLiteral("42501"),
                          QStringLiteral("new row violates row-level security policy%1 for table \"%2\"")
                              .arg(usingExpression ? QStringLiteral(" (USING expression)") : QString(), table.name));
}

std::expected<QList<TableWriter::Row>, ApiError> TableWriter::rowsFrom(const TableSchema &table, const QJsonValue &body,
                                                                       const std::optional<QStringList> &columns) const
{
    if (columns) {
        for (const QString &column : *columns) {
            if (!table.column(column))
                return std::unexpected(unknownBodyColumn(table, column));
        }
    }
    QJsonArray objects;
    if (body.isObject())
        objects.append(body);
    else if (body.isArray())
        objects = body.toArray();
    else
        return std::unexpected(invalidJson());
    QList<Row> rows;
    std::optional<QStringList> firstKeys;
    for (const QJsonValue &item : objects) {
        if (!item.isObject())
            return std::unexpected(invalidJson(QStringLiteral("Each row must be a JSON object.")));
        const QJsonObject object = item.toObject();
        if (!columns) {
            const QStringList keys = object.keys();
            if (firstKeys && *firstKeys != keys)
                return std::unexpected(invalidJson(QStringLiteral("All object keys must match")));
            firstKeys = keys;
        }
        Row row;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (columns && !columns->contains(it.key()))
                continue;
            const ColumnSchema *column = table.column(it.key());
            if (!column)
                return std::unexpected(unknownBodyColumn(table, it.key()));
            const std::expected<QVariant, ApiError> value = ValueCodec::fromJson(*column, *it);
            if (!value)
                return std::unexpected(value.error());
            row.append({column->name, *value});
        }
        rows.append(row);
    }
    return rows;
}

ApiError TableWriter::constraintFailure(const TableSchema &table, const QSqlError &error, const Row &row)
{
    if (!error.databaseText().startsWith(QLatin1String("FOREIGN KEY constraint failed")))
        return SqlFailure::fromError(error, table, asHash(row));
    // SQLite does not say which key failed: find the value with no row behind it.
    for (const ForeignKey &key : table.foreignKeys) {
        for (const auto &[column, value] : row) {
            if (column != key.column || value.isNull())
                continue;
            QSqlQuery query = m_db.prepare(
                                       QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                           .arg(SqlFragment::table(key.referencedTable),
                                                QLatin1Char('"') + key.referencedColumn + QLatin1Char('"')),
                                       {value});
            if (query.exec() && !query.next())
                return SqlFailure::foreignKey(table, key, value);
        }
    }
    return SqlFailure::fromError(error, table, asHash(row));
}

std::expected<qint64, ApiError> TableWriter::insertRow(const TableSchema &table, const Row &row)
{
    QString sql;
    QVariantList params;
    if (row.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(SqlFragment::table(table.name));
    } else {
        QStringList names, marks;
        for (const auto &[column, value] : row) {
            names.append(QLatin1Char('"') + column + QLatin1Char('"'));
            marks.append(QStringLiteral("?"));
            params.append(value);
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(SqlFragment::table(table.name), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    }
    QSqlQuery &query = statement(sql, params);
    if (!query.exec())
        return std::unexpected(constraintFailure(table, query.lastError(), row));
    return query.lastInsertId().toLongLong();
}

std::expected<std::optional<qint64>, ApiError> TableWriter::conflictingRow(const TableSchema &table, const QStringList &key,
                                                                           const Row &row)
{
    QStringList conditions;
    QVariantList params;
    for (const QString &column : key) {
        const auto found = std::find_if(row.begin(), row.end(), [&column](const auto &pair) { return pair.first == column; });
        // A key column left to its default, or null, never meets an existing row.
        if (found == row.end() || found->second.isNull())
            return std::optional<qint64>();
        conditions.append(QLatin1Char('"') + column + QStringLiteral("\" = ?"));
        params.append(found->second);
    }
    QSqlQuery &query = statement(QStringLiteral("SELECT rowid FROM %1 WHERE %2")
                                     .arg(SqlFragment::table(table.name), conditions.join(QLatin1String(" AND "))),
                                 params);
    if (!query.exec())
        return std::unexpected(SqlFailure::fromError(query.lastError(), table));
    const std::optional<qint64> id = query.next() ? std::optional<qint64>(query.value(0).toLongLong()) : std::nullopt;
    query.finish();
    return id;
}

std::expected<QList<qint64>, ApiError> TableWriter::insert(const TableSchema &table, const QJsonValue &body,
                                                           const InsertOptions &options)
{
    const std::expected<QList<Row>, ApiError> rows = rowsFrom(table, body, options.columns);
    if (!rows)
        return std::unexpected(rows.error());
    const bool upsert = options.resolution != RestPreferences::Resolution::None;
    QStringList conflictKey;
    if (upsert) {
        const UniqueKey *key = options.onConflict.isEmpty() ? table.primaryKey() : table.uniqueKeyOn(options.onConflict);
        if (!key)
            return std::unexpected(ApiError::make(400, QStringLiteral("42P10"),
                                                  QStringLiteral("there is no unique or exclusion constraint matching the "
                                                                 "ON CONFLICT columns")));
        conflictKey = key->columns;
    }
    QList<qint64> written;
    QSet<qint64> touched; // rows this request already wrote
    for (const Row &row : *rows) {
        // The proposed row meets the insert rule before any conflict is looked for, so that
        // whether a key is taken is told only to those who could have written it.
        if (const std::expected<void, ApiError> passed = mustPass(table, TableAction::Insert, {}, row); !passed)
            return std::unexpected(passed.error());
        std::optional<qint64> existing;
        if (upsert) {
            const auto conflict = conflictingRow(table, conflictKey, row);
            if (!conflict)
                return std::unexpected(conflict.error());
            existing = *conflict;
        }
        const std::expected<std::optional<qint64>, ApiError> id
            = existing ? mergeInto(table, row, *existing, options.resolution, touched) : insertNew(table, row);
        if (!id)
            return std::unexpected(id.error());
        if (*id) {
            written.append(**id);
            touched.insert(**id);
        }
    }
    return written;
}

std::expected<std::optional<qint64>, ApiError> TableWriter::insertNew(const TableSchema &table, const Row &row)
{
    if (const std::expected<void, ApiError> pointed = m_references.check(table, row); !pointed)
        return std::unexpected(pointed.error());
    const std::expected<qint64, ApiError> id = insertRow(table, row);
    if (!id)
        return std::unexpected(id.error());
    if (const std::expected<void, ApiError> passed = mustPass(table, TableAction::Insert, {*id}); !passed)
        return std::unexpected(passed.error());
    return *id;
}

std::expected<std::optional<qint64>, ApiError> TableWriter::mergeInto(const TableSchema &table, const Row &row, qint64 existing,
                                                                      RestPreferences::Resolution resolution,
                                                                      const QSet<qint64> &touched)
{
    // A row the writer may not read answers as the insert rule does: neither skipping it nor a
    // refusal of its own tells that it is there.
    if (const std::expected<void, ApiError> visible = mustPass(table, TableAction::Read, {existing}); !visible)
        return std::unexpected(visible.error());
    if (resolution == RestPreferences::Resolution::IgnoreDuplicates)
        return std::optional<qint64>();
    if (touched.contains(existing))
        return std::unexpected(ApiError::make(400, QStringLiteral("21000"),
                                              QStringLiteral("ON CONFLICT DO UPDATE command cannot affect row a second time"),
                                              QStringLiteral("Ensure that no rows proposed for insertion within the same "
                                                             "command have duplicate constrained values.")));
    const std::expected<bool, ApiError> changeable = rowsPass(table, TableAction::Update, {existing});
    if (!changeable)
        return std::unexpected(changeable.error());
    if (!*changeable)
        return std::unexpected(refused(table, true));
    if (const std::expected<void, ApiError> passed = mustPass(table, TableAction::Update, {existing}, row); !passed)
        return std::unexpected(passed.error());
    if (const std::expected<void, ApiError> pointed = m_references.check(table, row); !pointed)
        return std::unexpected(pointed.error());
    if (const std::expected<void, ApiError> changed = updateRow(table, row, {existing}); !changed)
        return std::unexpected(changed.error());
    return existing;
}

std::expected<QList<qint64>, ApiError> TableWriter::targets(const TableSchema &table, const std::vector<ScopedFilter> &filters,
                                                            const std::vector<OrderTerm> &order, std::optional<qint64> limit,
                                                            TableAction action)
{
    const QString alias = QStringLiteral("t0");
    RuleSql rules(m_db.catalog(), m_caller);
    SqlFragment sql;
    sql.append(QStringLiteral("SELECT %1.rowid FROM %2 AS %1 WHERE ").arg(alias, SqlFragment::table(table.name)))
        .append(rules.condition(table.name, TableAction::Read, alias))
        .append(QStringLiteral(" AND "))
        .append(rules.condition(table.name, action, alias));
    for (const ScopedFilter &filter : filters) {
        if (!filter.path.isEmpty())
            return std::unexpected(ApiError::parse(QStringLiteral("filters on embedded resources do not apply to writes")));
        const std::expected<SqlFragment, ApiError> condition = FilterSql::condition(table, filter.node, alias);
        if (!condition)
            return std::unexpected(condition.error());
        sql.append(QStringLiteral(" AND ")).append(*condition);
    }
    QStringList terms;
    for (const OrderTerm &term : order) {
        if (!table.column(term.column))
            return std::unexpected(ApiError::unknownColumn(table.name, term.column));
        terms.append(SqlFragment::column(alias, term.column) + (term.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    }
    if (!terms.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + terms.join(QLatin1String(", ")));
    if (limit)
        sql.append(QStringLiteral(" LIMIT ")).bind(*limit);
    QSqlQuery query = m_db.prepare(sql.sql, sql.params);
    if (!query.exec())
        return std::unexpected(SqlFailure::fromError(query.lastError(), table));
    QList<qint64> ids;
    while (query.next())
        ids.append(query.value(0).toLongLong());
    return ids;
}

std::expected<void, ApiError> TableWriter::updateRow(const TableSchema &table, const Row &row, const QList<qint64> &rowIds)
{
    if (row.isEmpty() || rowIds.isEmpty())
        return {};
    QStringList sets;
    QVariantList values;
    for (const auto &[column, value] : row) {
        sets.append(QLatin1Char('"') + column + QStringLiteral("\" = ?"));
        values.append(value);
    }
    for (qsizetype start = 0; start < rowIds.size(); start += idsPerQuery) {
        const SqlFragment in = idsIn(QStringLiteral("rowid"), rowIds.mid(start, idsPerQuery));
        QSqlQuery query = m_db.prepare(
                                   QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(SqlFragment::table(table.name), sets.join(QLatin1String(", ")))
                                       + in.sql,
                                   values + in.params);
        if (!query.exec())
            return std::unexpected(constraintFailure(table, query.lastError(), row));
    }
    return {};
}

std::expected<void, ApiError> TableWriter::update(const TableSchema &table, const QJsonObject &values, const QList<qint64> &rowIds)
{
    const std::expected<QList<Row>, ApiError> rows = rowsFrom(table, values, std::nullopt);
    if (!rows)
        return std::unexpected(rows.error());
    if (rowIds.isEmpty())
        return {};
    if (const std::expected<void, ApiError> admissible = mustPass(table, TableAction::Update, rowIds, rows->first()); !admissible)
        return admissible;
    if (const std::expected<void, ApiError> pointed = m_references.check(table, rows->first()); !pointed)
        return std::unexpected(pointed.error());
    const std::expected<void, ApiError> changed = updateRow(table, rows->first(), rowIds);
    if (!changed)
        return changed;
    return mustPass(table, TableAction::Update, rowIds);
}

std::expected<void, ApiError> TableWriter::remove(const TableSchema &table, const QList<qint64> &rowIds)
{
    for (qsizetype start = 0; start < rowIds.size(); start += idsPerQuery) {
        const SqlFragment in = idsIn(QStringLiteral("rowid"), rowIds.mid(start, idsPerQuery));
        QSqlQuery query = m_db.prepare(QStringLiteral("DELETE FROM %1 WHERE ").arg(SqlFragment::table(table.name)) + in.sql,
                                   in.params);
        if (!query.exec())
            return std::unexpected(SqlFailure::fromError(query.lastError(), table));
    }
    return {};
}

std::expected<bool, ApiError> TableWriter::rowsPass(const TableSchema &table, TableAction action, const QList<qint64> &rowIds,
                                                    const Row &changes)
{
    const QString alias = QStringLiteral("t0");
    // The rows as they would be: each column from `changes`, else as stored (or null).
    QStringList columns;
    QVariantList values;
    for (const ColumnSchema &column : table.columns) {
        const auto changed = std::find_if(changes.begin(), changes.end(), [&column](const auto &pair) { return pair.first == column.name; });
        const QString name = QLatin1Char('"') + column.name + QLatin1Char('"');
        if (changed != changes.end()) {
            columns.append(QStringLiteral("? AS ") + name);
            values.append(changed->second);
        } else {
            columns.append((rowIds.isEmpty() ? QStringLiteral("NULL") : name) + QStringLiteral(" AS ") + name);
        }
    }
    const QList<qint64> ids = rowIds.isEmpty() ? QList<qint64>{0} : rowIds;
    for (qsizetype start = 0; start < ids.size(); start += idsPerQuery) {
        const QList<qint64> chunk = ids.mid(start, idsPerQuery);
        SqlFragment source;
        source.sql = QStringLiteral("SELECT %1").arg(columns.join(QLatin1String(", ")));
        source.params = values;
        if (!rowIds.isEmpty())
            source.append(QStringLiteral(" FROM %1 WHERE ").arg(SqlFragment::table(table.name))).append(idsIn(QStringLiteral("rowid"), chunk));
        RuleSql rules(m_db.catalog(), m_caller);
        SqlFragment sql;
        sql.append(QStringLiteral("SELECT count(*) FROM (")).append(source).append(QStringLiteral(") AS %1 WHERE ").arg(alias))
            .append(rules.condition(table.name, action, alias));
        QSqlQuery &query = statement(sql.sql, sql.params);
        if (!query.exec() || !query.next())
            return std::unexpected(SqlFailure::fromError(query.lastError(), table));
        const qint64 passing = query.value(0).toLongLong();
        query.finish();
        if (passing != chunk.size())
            return false;
    }
    return true;
}

std::expected<void, ApiError> TableWriter::mustPass(const TableSchema &table, TableAction action, const QList<qint64> &rowIds,
                                                   const Row &changes)
{
    const std::expected<bool, ApiError> passing = rowsPass(table, action, rowIds, changes);
    if (!passing)
        return std::unexpected(passing.error());
    if (!*passing)
        return std::unexpected(refused(table));
    return {};
}

QSqlQuery &TableWriter::statement(const QString &sql, const QVariantList &params)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.insert(sql, m_db.prepare(sql));
    for (qsizetype i = 0; i < params.size(); ++i)
        ServiceDatabase::bind(*it, int(i), params[i]);
    return *it;
}
