#include "TableReader.h"

#include "JsonArrayBlocks.h"
#include "JsonWriter.h"
#include "ServiceDatabase.h"
#include "SqlFailure.h"
#include "SqlFunctions.h"
#include "ValueCodec.h"

#include <QHash>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>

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

} // namespace

// What reading a node's rows needs, worked out once per query rather than once per row.
struct TableReader::RowLayout
{
    std::vector<ColumnType> types;    // per fetched column
    std::vector<bool> joins;          // per fetched column: whether an embedding joins on it
    std::vector<QByteArray> keys;     // per output: what goes before its value ("{\"id\":", ",\"name\":")
    QByteArray end;                   // what closes a row
    bool joined = false;              // whether any column joins
    qsizetype rowSize = 256;          // room for a row's text: the last row's size and some

    explicit RowLayout(const ReadNode &node)
        : joins(std::size_t(node.fetchColumns.size()), false)
        , end(node.outputs.empty() ? "{}" : "}")
    {
        for (const QString &column : node.fetchColumns)
            types.push_back(node.table->column(column)->type);
        for (const ReadNode::Output &output : node.outputs)
            keys.push_back((keys.empty() ? "{" : ",") + JsonWriter::quoted(output.key) + ':');
        for (const ReadNode &child : node.children)
            joins[std::size_t(node.fetchIndexOf(child.relation.parentColumn))] = true;
        if (const int target = node.fetchIndexOf(node.relation.targetColumn); target >= 0)
            joins[std::size_t(target)] = true;
        joined = std::find(joins.begin(), joins.end(), true) != joins.end();
    }
};

TableReader::TableReader(ServiceDatabase &db, const Caller &caller)
    : m_db(db)
    , m_caller(caller)
{
}

std::expected<void, ApiError> TableReader::run(const ReadNode &node, const SqlFragment &extra, const QString &tail,
                                              const QVariantList &tailParams, const std::function<void(sqlite3_stmt *)> &row)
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

    QSqlQuery &query = m_db.reusable(sql.sql, sql.params);
    // Reset at once, so that no read stays open (nor an error waits for the next run).
    const auto reset = qScopeGuard([&query] { query.finish(); });
    if (!query.exec())
        return std::unexpected(SqlFailure::fromError(query.lastError(), *node.table));
    // The values are read from SQLite straight into JSON text; the driver has stepped onto the
    // first row (if any) in exec().
    sqlite3_stmt *statement = SqlFunctions::statement(query);
    if (!statement)
        return std::unexpected(SqlFailure::internal(QStringLiteral("The database driver is not SQLite.")));
    bool onRow = sqlite3_data_count(statement) > 0;
    // The driver read the first row as UTF-16; where that changed a text, it is read again.
    if (onRow && SqlFunctions::readTextReplaced(statement)) {
        sqlite3_reset(statement);
        onRow = sqlite3_step(statement) == SQLITE_ROW;
    }
    for (; onRow; onRow = sqlite3_step(statement) == SQLITE_ROW)
        row(statement);
    return {};
}

std::expected<std::vector<TableReader::FetchedRow>, ApiError>
TableReader::fetch(const ReadNode &node, const SqlFragment &extra, const QString &tail, const QVariantList &tailParams)
{
    RowLayout layout(node);
    std::vector<FetchedRow> rows;
    const std::expected<void, ApiError> ran = run(node, extra, tail, tailParams, [&](sqlite3_stmt *statement) {
        rows.push_back(readRow(node, layout, statement));
    });
    if (!ran)
        return std::unexpected(ran.error());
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
            const QVariant key = row.keys.at(parentIndex);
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
            auto fetched = fetch(child, in, QStringLiteral(" ORDER BY %1.rowid").arg(child.alias), {});
            if (!fetched)
                return std::unexpected(fetched.error());
            for (FetchedRow &childRow : *fetched) {
                const QString key = keyText(childRow.keys.at(targetIndex));
                byKey[key].append(rowJson(child, std::move(childRow)));
            }
        }
        const bool many = child.relation.kind == Relationship::Kind::OneToMany;
        for (FetchedRow &row : rows) {
            const QByteArrayList matches = byKey.value(keyText(row.keys.at(parentIndex)));
            if (many)
                row.embeds[c] = '[' + matches.join(',') + ']';
            else
                row.embeds[c] = matches.isEmpty() ? QByteArray("null") : matches.first();
        }
    }
    return {};
}

TableReader::FetchedRow TableReader::readRow(const ReadNode &node, RowLayout &layout, sqlite3_stmt *statement)
{
    FetchedRow row;
    row.rowId = sqlite3_column_int64(statement, 0);
    if (layout.joined) {
        row.keys.resize(qsizetype(layout.joins.size()));
        for (std::size_t i = 0; i < layout.joins.size(); ++i) {
            if (layout.joins[i])
                row.keys[qsizetype(i)] = ValueCodec::stored(statement, int(i) + 1);
        }
    }
    JsonWriter out;
    out.reserve(layout.rowSize);
    writeRow(node, layout, statement, out, &row.pieces);
    layout.rowSize = row.pieces.last().size() + row.pieces.last().size() / 4;
    return row;
}

void TableReader::writeRow(const ReadNode &node, const RowLayout &layout, sqlite3_stmt *statement, JsonWriter &out,
                           QByteArrayList *pieces)
{
    // The row's braces, commas and keys are written with the keys, so that the writer has no
    // object open and writes the values alone.
    for (std::size_t k = 0; k < node.outputs.size(); ++k) {
        const ReadNode::Output &output = node.outputs[k];
        out.append(layout.keys[k]);
        if (output.kind == ReadNode::Output::Kind::Embed)
            pieces->append(out.take()); // the embedding goes here
        else
            ValueCodec::write(out, layout.types[std::size_t(output.index)], statement, output.index + 1);
    }
    out.append(layout.end);
    if (pieces)
        pieces->append(out.take());
}

QByteArray TableReader::rowJson(const ReadNode &node, FetchedRow row)
{
    QByteArray json = std::move(row.pieces.first());
    qsizetype piece = 1;
    for (const ReadNode::Output &output : node.outputs) {
        if (output.kind == ReadNode::Output::Kind::Embed) {
            json.append(row.embeds.at(output.index));
            json.append(row.pieces.at(piece++));
        }
    }
    return json;
}

std::expected<TableReader::Page, ApiError> TableReader::read(const ReadNode &root, const std::vector<OrderTerm> &order,
                                                             qint64 offset, qint64 limit, bool withCount,
                                                             JsonArrayBlocks *array)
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
    const QString tail = orderBy + QStringLiteral(" LIMIT ? OFFSET ?");
    if (array && root.children.empty()) {
        // Nothing to embed: each row goes from the database straight into the answer.
        const RowLayout layout(root);
        const qsizetype before = array->count();
        const std::expected<void, ApiError> ran = run(root, {}, tail, {limit, offset}, [&](sqlite3_stmt *statement) {
            writeRow(root, layout, statement, array->item(), nullptr);
            array->itemDone();
        });
        if (!ran)
            return std::unexpected(ran.error());
        page.rowCount = array->count() - before;
        return page;
    }
    auto rows = fetch(root, {}, tail, {limit, offset});
    if (!rows)
        return std::unexpected(rows.error());
    page.rowCount = qsizetype(rows->size());
    if (array) {
        for (FetchedRow &row : *rows)
            array->append(rowJson(root, std::move(row)));
        return page;
    }
    page.rows.reserve(qsizetype(rows->size()));
    for (FetchedRow &row : *rows)
        page.rows.append(rowJson(root, std::move(row)));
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
    // Kept prepared like the read it goes with, and reset before that read asks for its own.
    QSqlQuery &query = m_db.reusable(sql.sql, sql.params);
    const auto reset = qScopeGuard([&query] { query.finish(); });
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
        auto rows = fetch(root, in, {}, {});
        if (!rows)
            return std::unexpected(rows.error());
        for (FetchedRow &row : *rows)
            byId.insert(row.rowId, rowJson(root, std::move(row)));
    }
    QByteArrayList ordered;
    for (const qint64 id : rowIds) {
        if (byId.contains(id))
            ordered.append(byId.value(id));
    }
    return ordered;
}
