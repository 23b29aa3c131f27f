#pragma once

#include "ApiError.h"
#include "Caller.h"
#include "ReadPlan.h"

#include <QByteArrayList>

#include <expected>
#include <functional>
#include <optional>

class JsonArrayBlocks;
class JsonWriter;
class ServiceDatabase;
struct sqlite3_stmt;

// Runs read plans: the table's rows in one query, then each embedded resource in one query
// per level for all rows at once (rows of a many-to-one embedding become an object or null,
// one-to-many ones an array). Rows come back as JSON objects, keys in select order.
class TableReader
{
public:
    struct Page
    {
        QByteArrayList rows; // unless they went into an array
        qsizetype rowCount = 0;
        std::optional<qint64> total; // when counted
    };

    TableReader(ServiceDatabase &db, const Caller &caller);

    // With `array`, the rows are written into it (each straight from the database where no
    // embedding waits for them) and the page's `rows` stay empty.
    std::expected<Page, ApiError> read(const ReadNode &root, const std::vector<OrderTerm> &order, qint64 offset,
                                       qint64 limit, bool withCount, JsonArrayBlocks *array = nullptr);
    std::expected<qint64, ApiError> count(const ReadNode &root);
    // The rows with these SQLite row ids that the caller may read, in the order given.
    std::expected<QByteArrayList, ApiError> rowsWithIds(const ReadNode &root, const QList<qint64> &rowIds);

private:
    struct RowLayout;
    struct FetchedRow
    {
        qint64 rowId = 0;
        QVariantList keys;     // per fetched column: the value where it joins an embedding, else null
        QByteArrayList pieces; // the row's JSON text, cut where the embeddings go
        QByteArrayList embeds; // one JSON text per child
    };

    // Runs the node's query (its statement kept for the next query of the same text), calling
    // `row` on each row the statement is on.
    std::expected<void, ApiError> run(const ReadNode &node, const SqlFragment &extra, const QString &tail,
                                      const QVariantList &tailParams, const std::function<void(sqlite3_stmt *)> &row);
    std::expected<std::vector<FetchedRow>, ApiError> fetch(const ReadNode &node, const SqlFragment &extra,
                                                          const QString &tail, const QVariantList &tailParams);
    std::expected<void, ApiError> attachChildren(const ReadNode &node, std::vector<FetchedRow> &rows);
    // The current row of a statement: its id, join keys and JSON text.
    static FetchedRow readRow(const ReadNode &node, RowLayout &layout, sqlite3_stmt *statement);
    // The row's JSON text into `out`; with `pieces`, cut where the embeddings go and moved there.
    static void writeRow(const ReadNode &node, const RowLayout &layout, sqlite3_stmt *statement, JsonWriter &out,
                         QByteArrayList *pieces);
    // The row's JSON text with its embeddings in place.
    static QByteArray rowJson(const ReadNode &node, FetchedRow row);

    ServiceDatabase &m_db;
    const Caller &m_caller;
};
