#include "TableQuery.h"

#include "PostgrestEncoding.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

bool isRead(const QByteArray &method)
{
    return method == "GET" || method == "HEAD";
}

// The keys of every row, in order of first appearance, as the "columns" item wants them.
QString columnList(const QJsonArray &rows)
{
    QStringList columns;
    for (const QJsonValue &row : rows) {
        const QStringList keys = row.toObject().keys();
        for (const QString &key : keys) {
            if (!columns.contains(key))
                columns.append(key);
        }
    }
    QStringList quoted;
    for (const QString &column : columns)
        quoted.append(QLatin1Char('"') + column + QLatin1Char('"'));
    return quoted.join(QLatin1Char(','));
}

QByteArray jsonBytes(const QJsonValue &value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

std::optional<qint64> totalFromContentRange(const QByteArray &contentRange)
{
    const qsizetype slash = contentRange.indexOf('/');
    if (slash < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 total = contentRange.mid(slash + 1).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(total) : std::nullopt;
}

BackendError notOneRow(qsizetype rows)
{
    BackendError error = BackendError::make(
        BackendErrorKind::InvalidResponse,
        QStringLiteral("The result contains %1 rows where one was expected.").arg(rows));
    error.code = QStringLiteral("PGRST116");
    return error;
}

} // namespace

TableQuery::TableQuery(BackendTransport *transport, QString encodedPath)
    : m_transport(transport)
    , m_path(std::move(encodedPath))
{
}

void TableQuery::setItem(const QString &key, const QString &value)
{
    for (auto &item : m_items) {
        if (item.first == key) {
            item.second = value;
            return;
        }
    }
    m_items.append({key, value});
}

TableQuery &TableQuery::select(const QString &columns)
{
    setItem(QStringLiteral("select"), PostgrestEncoding::compactSelect(columns));
    if (!isRead(m_method))
        m_returnRows = true;
    return *this;
}

TableQuery &TableQuery::insert(const QJsonValue &rowOrRows)
{
    m_method = "POST";
    m_body = jsonBytes(rowOrRows);
    if (rowOrRows.isArray())
        setItem(QStringLiteral("columns"), columnList(rowOrRows.toArray()));
    return *this;
}

TableQuery &TableQuery::upsert(const QJsonValue &rowOrRows, const UpsertOptions &options)
{
    m_method = "POST";
    m_resolution = options.ignoreDuplicates ? QStringLiteral("resolution=ignore-duplicates")
                                            : QStringLiteral("resolution=merge-duplicates");
    if (!options.onConflict.isEmpty())
        setItem(QStringLiteral("on_conflict"), options.onConflict.join(QLatin1Char(',')));
    m_body = jsonBytes(rowOrRows);
    if (rowOrRows.isArray())
        setItem(QStringLiteral("columns"), columnList(rowOrRows.toArray()));
    return *this;
}

TableQuery &TableQuery::update(const QJsonObject &values)
{
    m_method = "PATCH";
    m_body = jsonBytes(values);
    return *this;
}

TableQuery &TableQuery::remove()
{
    m_method = "DELETE";
    m_body.clear();
    return *this;
}

TableQuery &TableQuery::call(const QJsonObject &arguments)
{
    m_procedure = true;
    m_method = "POST";
    m_body = jsonBytes(arguments);
    return *this;
}

TableQuery &TableQuery::in(const QString &column, const QStringList &values)
{
    return filter(column, QStringLiteral("in"), PostgrestEncoding::list(values));
}

TableQuery &TableQuery::or_(const QList<FilterCondition> &conditions)
{
    QStringList parts;
    for (const FilterCondition &condition : conditions)
        parts.append(condition.toString());
    m_items.append({QStringLiteral("or"), QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')')});
    return *this;
}

TableQuery &TableQuery::filter(const QString &column, const QString &op, const QString &value)
{
    m_items.append({column, op + QLatin1Char('.') + value});
    return *this;
}

TableQuery &TableQuery::order(const QString &column, const OrderOptions &options)
{
    QString term = column + (options.ascending ? QLatin1String(".asc") : QLatin1String(".desc"));
    if (options.nullsFirst)
        term += *options.nullsFirst ? QLatin1String(".nullsfirst") : QLatin1String(".nullslast");
    for (auto &item : m_items) {
        if (item.first == QLatin1String("order")) {
            item.second += QLatin1Char(',') + term;
            return *this;
        }
    }
    m_items.append({QStringLiteral("order"), term});
    return *this;
}

TableQuery &TableQuery::range(qint64 from, qint64 to)
{
    setItem(QStringLiteral("offset"), QString::number(from));
    setItem(QStringLiteral("limit"), QString::number(std::max<qint64>(to - from + 1, 0)));
    return *this;
}

TableQuery &TableQuery::limit(qint64 count)
{
    setItem(QStringLiteral("limit"), QString::number(count));
    return *this;
}

TableQuery &TableQuery::single()
{
    m_single = true;
    m_maybeSingle = false;
    return *this;
}

TableQuery &TableQuery::maybeSingle()
{
    m_maybeSingle = true;
    m_single = false;
    return *this;
}

TableQuery &TableQuery::count()
{
    m_count = true;
    return *this;
}

TableQuery &TableQuery::head()
{
    m_method = "HEAD";
    m_body.clear();
    return *this;
}

TableQuery &TableQuery::rowsAsText()
{
    m_rowsAsText = true;
    return *this;
}

BackendRequest TableQuery::request() const
{
    BackendRequest request;
    request.method = m_method;
    request.parseBody = !m_rowsAsText;
    request.encodedPath = m_path;
    QStringList query;
    for (const auto &[key, value] : m_items)
        query.append(PostgrestEncoding::encodeComponent(key) + QLatin1Char('=')
                     + PostgrestEncoding::encodeComponent(value));
    request.encodedQuery = query.join(QLatin1Char('&'));

    QStringList prefer;
    if (m_resolution)
        prefer.append(*m_resolution);
    if (m_returnRows)
        prefer.append(QStringLiteral("return=representation"));
    if (m_count)
        prefer.append(QStringLiteral("count=exact"));
    if (!prefer.isEmpty())
        request.withHeader("Prefer", prefer.join(QLatin1Char(',')).toUtf8());
    if (m_single)
        request.withHeader("Accept", "application/vnd.pgrst.object+json");
    if (!m_body.isEmpty()) {
        request.withHeader("Content-Type", "application/json");
        request.body = m_body;
    }
    return request;
}

QCoro::Task<BackendResult> TableQuery::execute(CancelToken cancel) const
{
    return run(*this, std::move(cancel));
}

QCoro::Task<BackendResult> TableQuery::run(TableQuery query, CancelToken cancel)
{
    if (!query.m_transport)
        co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
    BackendRequest request = query.request();
    request.cancel = cancel;
    BackendResult result = co_await query.m_transport->send(std::move(request));
    if (!result)
        co_return result;
    co_return query.finish(std::move(*result));
}

BackendResult TableQuery::finish(BackendResponse response) const
{
    // Rows always come as JSON: a body that is not (an answer that ended early without a
    // sign on the wire) must not pass for an empty page.
    const bool rowsAsked = !m_procedure && (m_method == "GET" || m_returnRows);
    if (rowsAsked && !m_rowsAsText && !response.json.isArray() && !response.json.isObject())
        return std::unexpected(BackendError::make(BackendErrorKind::InvalidResponse));
    if (m_count)
        response.count = totalFromContentRange(response.header("Content-Range"));
    if (m_single) {
        if (response.json.isArray()) {
            if (response.rows.size() != 1)
                return std::unexpected(notOneRow(response.rows.size()));
            response.object = response.rows.first().toObject();
        } else if (!response.json.isObject()) {
            return std::unexpected(notOneRow(0));
        }
        response.rows = QJsonArray{response.object};
    } else if (m_maybeSingle) {
        if (response.rows.size() > 1)
            return std::unexpected(notOneRow(response.rows.size()));
        response.object = response.rows.isEmpty() ? QJsonObject() : response.rows.first().toObject();
    }
    return response;
}
