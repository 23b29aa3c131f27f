#pragma once

#include "ApiError.h"
#include "Caller.h"
#include "ReadPlan.h"

#include <QByteArrayList>

#include <expected>
#include <optional>

class ServiceDatabase;

// Runs read plans: the table's rows in one query, then each embedded resource in one query
// per level for all rows at once (rows of a many-to-one embedding become an object or null,
// one-to-many ones an array). Rows come back as JSON objects, keys in select order.
class TableReader
{
public:
    struct Page
    {
        QByteArrayList rows;
        std::optional<qint64> total; // when counted
    };

    TableReader(ServiceDatabase &db, const Caller &caller);

    std::expected<Page, ApiError> read(const ReadNode &root, const std::vector<OrderTerm> &order, qint64 offset,
                                       qint64 limit, bool withCount);
    std::expected<qint64, ApiError> count(const ReadNode &root);
    // The rows with these SQLite row ids that the caller may read, in the order given.
    std::expected<QByteArrayList, ApiError> rowsWithIds(const ReadNode &root, const QList<qint64> &rowIds);

private:
    struct FetchedRow
    {
        qint64 rowId = 0;
        QVariantList values;
        QByteArrayList embeds; // one JSON text per child
    };

    std::expected<std::vector<FetchedRow>, ApiError> fetch(const ReadNode &node, const SqlFragment &extra,
                                                          const QString &tail, const QVariantList &tailParams);
    std::expected<void, ApiError> attachChildren(const ReadNode &node, std::vector<FetchedRow> &rows);
    // `types` holds the type of each of the node's fetched columns.
    static QByteArray rowJson(const ReadNode &node, const std::vector<ColumnType> &types, const FetchedRow &row);

    ServiceDatabase &m_db;
    const Caller &m_caller;
};
