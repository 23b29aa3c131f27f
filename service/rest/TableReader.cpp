#include "TableReader.h"

#include "JsonWriter.h"
#include "ServiceDatabase.h"
#include "SqlFailure.h"
#include "ValueCodec.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr qsizetype keysPerQuery = 500;

QString orderClause(const ReadNode &root, const std::vector<OrderTerm> &order, std::optional<ApiError> &error)
{
    QStringList terms;
    for (const OrderTerm &term : order) {
        if (!root.table->column(term.column)) {
            error = ApiError::unknownColumn(root.table->name, term.column);
            return {};
        }
        // Postgres puts nulls last going up and first going down unless told otherwise.
        const bool nullsFirst = term.nullsFirst.value_or(!term.ascending);
        terms.append(SqlFragment::column(root.alias, term.column) + (term.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"))
                     + (nullsFirst ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST")));
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + terms.join(QLatin1String(", "));
}

QString keyText(const QVariant &value)
{
    return value.toString();
}

std::vector<ColumnType> columnTypes(const ReadNode &node)
{
    std::vector<ColumnType> types;
    for (const QString &column : node.fetchColumns)
        types.push_back(node.table->column(column)->type);
    return types;
}

} // namespace

TableReader::TableReader(ServiceDatabase &db, const Caller &caller)
    : m_db(db)
    , m_caller(caller)
{
}

std::expected<std::vector<TableReader::FetchedRow>, ApiError>
TableReader::fetch(const ReadNode &node, const SqlFragment &extra, const QString &tail, const QVariantList &tailParams)
{
    const std::expected<SqlFragment, ApiError> where = ReadPlan::condition(m_db.catalog(), node, m_caller);
    if (!where)
        return std::unexpected(where.error());
    QStringList columns{node.alias + QStringLiteral(".rowid")};
    for (const QString &column : node.fetchColumns)
        columns.append(SqlFragment::column(node.alias, column));
    SqlFragment sql;
    sql.append(QStringLiteral("SELECT %1 FROM %2 AS %3 WHERE ")
                   .arg(columns.join(QLatin1String(", ")), SqlFragment::table(node.table->name), node.alias))
        .append(*where);
    if (!extra.isEmpty())
        sql.append(QStringLiteral(" AND ")).append(extra);
    sql.append(tail);
    sql.params += tailParams;

    QSqlQuery query = m_db.prepare(sql.sql, sql.params);
    if (!query.exec())
        return std::unexpected(SqlFailure::fromError(query.lastError(), *node.table));
    std::vector<FetchedRow> rows;
    const int width = int(node.fetchColumns.size());
    while (query.next()) {
        FetchedRow row;
        row.rowId = query.value(0).toLongLong();
        row.values.reserve(width);
        for (int i = 0; i < width; ++i)
            row.values.append(query.value(i + 1));
        rows.push_back(std::move(row));
    }
    const std::expected<void, ApiError> attached = attachChildren(node, rows);
    if (!attached)
        return std::unexpected(attached.error());
    return rows;
}

std::expected<void, ApiError> TableReader::attachChildren(const ReadNode &node, std::vector<FetchedRow> &rows)
{
    for (FetchedRow &row : rows)
        row.embeds.resize(qsizetype(node.children.size()));
    for (std::size_t c = 0; c < node.children.size(); ++c) {
        const ReadNode &child = node.children[c];
        const int parentIndex = node.fetchIndexOf(child.relation.parentColumn);
        const int targetIndex = child.fetchIndexOf(child.relation.targetColumn);
        QVariantList keys;
        QSet<QString> seen;
        for (const FetchedRow &row : rows) {
            const QVariant key = row.values.at(parentIndex);
            if (!key.isNull() && !seen.contains(keyText(key))) {
                seen.insert(keyText(key));
                keys.append(key);
            }
        }
        QHash<QString, QByteArrayList> byKey;
        for (qsizetype start = 0; start < keys.size(); start += keysPerQuery) {
            SqlFragment in;
            in.append(SqlFragment::column(child.alias, child.relation.targetColumn) + QStringLiteral(" IN ("));
            const QVariantList chunk = keys.mid(start, keysPerQuery);
            for (qsizetype i = 0; i < chunk.size(); ++i) {
                if (i > 0)
                    in.append(QStringLiteral(", "));
                in.bind(chunk[i]);
            }
            in.append(QStringLiteral(")"));
            const auto fetched = fetch(child, in, QStringLiteral(" ORDER BY %1.rowid").arg(child.alias), {});
            if (!fetched)
                return std::unexpected(fetched.error());
            const std::vector<ColumnType> types = columnTypes(child);
            for (const FetchedRow &childRow : *fetched)
                byKey[keyText(childRow.values.at(targetIndex))].append(rowJson(child, types, childRow));
        }
        const bool many = child.relation.kind == Relationship::Kind::OneToMany;
        for (FetchedRow &row : rows) {
            const QByteArrayList matches = byKey.value(keyText(row.values.at(parentIndex)));
            if (many)
                row.embeds[c] = '[' + matches.join(',') + ']';
            else
                row.embeds[c] = matches.isEmpty() ? QByteArray("null") : matches.first();
        }
    }
    return {};
}

QByteArray TableReader::rowJson(const ReadNode &node, const std::vector<ColumnType> &types, const FetchedRow &row)
{
    JsonWriter out;
    out.beginObject();
    for (const ReadNode::Output &output : node.outputs) {
        out.key(output.key);
        if (output.kind == ReadNode::Output::Kind::Embed) {
            out.raw(row.embeds.at(output.index));
        } else {
            ValueCodec::write(out, types[std::size_t(output.index)], row.values.at(output.index));
        }
    }
    out.endObject();
    return out.take();
}

std::expected<TableReader::Page, ApiError> TableReader::read(const ReadNode &root, const std::vector<OrderTerm> &order,
                                                             qint64 offset, qint64 limit, bool withCount)
{
    std::optional<ApiError> orderError;
    const QString orderBy = orderClause(root, order, orderError);
    if (orderError)
        return std::unexpected(*orderError);
    Page page;
    if (withCount) {
        const std::expected<qint64, ApiError> total = count(root);
        if (!total)
            return std::unexpected(total.error());
        page.total = *total;
    }
    const auto rows = fetch(root, {}, orderBy + QStringLiteral(" LIMIT ? OFFSET ?"), {limit, offset});
    if (!rows)
        return std::unexpected(rows.error());
    const std::vector<ColumnType> types = columnTypes(root);
    for (const FetchedRow &row : *rows)
        page.rows.append(rowJson(root, types, row));
    return page;
}

std::expected<qint64, ApiError> TableReader::count(const ReadNode &root)
{
    const std::expected<SqlFragment, ApiError> where = ReadPlan::condition(m_db.catalog(), root, m_caller);
    if (!where)
        return std::unexpected(where.error());
    SqlFragment sql;
    sql.append(QStringLiteral("SELECT count(*) FROM %1 AS %2 WHERE ").arg(SqlFragment::table(root.table->name), root.alias))
        .append(*where);
    QSqlQuery query = m_db.prepare(sql.sql, sql.params);
    if (!query.exec() || !query.next())
        return std::unexpected(SqlFailure::fromError(query.lastError(), *root.table));
    return query.value(0).toLongLong();
}

std::expected<QByteArrayList, ApiError> TableReader::rowsWithIds(const ReadNode &root, const QList<qint64> &rowIds)
{
    QHash<qint64, QByteArray> byId;
    for (qsizetype start = 0; start < rowIds.size(); start += keysPerQuery) {
        SqlFragment in;
        in.append(root.alias + QStringLiteral(".rowid IN ("));
        const QList<qint64> chunk = rowIds.mid(start, keysPerQuery);
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            if (i > 0)
                in.append(QStringLiteral(", "));
            in.bind(chunk[i]);
        }
        in.append(QStringLiteral(")"));
        const auto rows = fetch(root, in, {}, {});
        if (!rows)
            return std::unexpected(rows.error());
        const std::vector<ColumnType> types = columnTypes(root);
        for (const FetchedRow &row : *rows)
            byId.insert(row.rowId, rowJson(root, types, row));
    }
    QByteArrayList ordered;
    for (const qint64 id : rowIds) {
        if (byId.contains(id))
            ordered.append(byId.value(id));
    }
    return ordered;
}
