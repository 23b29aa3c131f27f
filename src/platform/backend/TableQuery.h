#pragma once

#include "BackendTransport.h"
#include "FilterCondition.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>

#include <optional>

struct OrderOptions
{
    bool ascending = true;
    std::optional<bool> nullsFirst; // unset: the server's default
};

struct UpsertOptions
{
    QStringList onConflict;       // the unique columns; empty: the primary key
    bool ignoreDuplicates = false; // true: keep existing rows instead of merging
};

// A PostgREST request on one table or remote procedure, built by chaining and sent by execute():
//
//   co_await client.from("samples").select("id, name").eq("user_id", id).order("id")
//                  .range(0, 499).execute();
//   co_await client.from("samples").update(fields).eq("id", id).select().single().execute();
//
// Query items go out in the order they were added; filter values are sent as given and can
// never add a query item or change a list's structure.
class TableQuery
{
public:
    TableQuery(BackendTransport *transport, QString encodedPath);

    // Reads the columns (embedded resources allowed); after a write, asks for the written rows.
    TableQuery &select(const QString &columns = QStringLiteral("*"));
    TableQuery &insert(const QJsonValue &rowOrRows);
    TableQuery &upsert(const QJsonValue &rowOrRows, const UpsertOptions &options = {});
    TableQuery &update(const QJsonObject &values);
    TableQuery &remove();
    // A remote procedure call: POST with the arguments as the body.
    TableQuery &call(const QJsonObject &arguments);

    TableQuery &eq(const QString &column, const QString &value) { return filter(column, QStringLiteral("eq"), value); }
    TableQuery &neq(const QString &column, const QString &value) { return filter(column, QStringLiteral("neq"), value); }
    TableQuery &gt(const QString &column, const QString &value) { return filter(column, QStringLiteral("gt"), value); }
    TableQuery &gte(const QString &column, const QString &value) { return filter(column, QStringLiteral("gte"), value); }
    TableQuery &lt(const QString &column, const QString &value) { return filter(column, QStringLiteral("lt"), value); }
    TableQuery &lte(const QString &column, const QString &value) { return filter(column, QStringLiteral("lte"), value); }
    TableQuery &like(const QString &column, const QString &pattern) { return filter(column, QStringLiteral("like"), pattern); }
    TableQuery &ilike(const QString &column, const QString &pattern) { return filter(column, QStringLiteral("ilike"), pattern); }
    // "null", "true", "false"
    TableQuery &is(const QString &column, const QString &value) { return filter(column, QStringLiteral("is"), value); }
    TableQuery &in(const QString &column, const QStringList &values);
    TableQuery &or_(const QList<FilterCondition> &conditions);
    // Any operator, value sent raw after it.
    TableQuery &filter(const QString &column, const QString &op, const QString &value);

    TableQuery &order(const QString &column, const OrderOptions &options = {});
    TableQuery &range(qint64 from, qint64 to); // rows from..to, both included
    TableQuery &limit(qint64 count);

    // Exactly one row: zero or several rows are an error.
    TableQuery &single();
    // At most one row: none gives an empty object, several are an error.
    TableQuery &maybeSingle();
    // Asks for the exact total in BackendResponse::count.
    TableQuery &count();
    // Only the count, no rows (HEAD).
    TableQuery &head();
    // The answer's body is handed over as the text that came, unparsed and unchecked: the
    // caller reads the rows from BackendResponse::body.
    TableQuery &rowsAsText();

    QCoro::Task<BackendResult> execute(CancelToken cancel = {}) const;

    // The request execute() would send (for tests and logging of the path only).
    BackendRequest request() const;

private:
    void setItem(const QString &key, const QString &value);
    static QCoro::Task<BackendResult> run(TableQuery query, CancelToken cancel);
    BackendResult finish(BackendResponse response) const;

    QPointer<BackendTransport> m_transport;
    QString m_path;
    QByteArray m_method = "GET";
    QList<QPair<QString, QString>> m_items;
    QByteArray m_body;
    std::optional<QString> m_resolution;
    bool m_returnRows = false;
    bool m_procedure = false;
    bool m_count = false;
    bool m_single = false;
    bool m_maybeSingle = false;
    bool m_rowsAsText = false;
};
