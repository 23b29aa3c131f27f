#include "RestEndpoint.h"

#include "JsonArrayBlocks.h"
#include "JsonBody.h"
#include "ReadPlan.h"
#include "RestQueryParser.h"
#include "RowRules.h"
#include "ServiceDatabase.h"
#include "SqlFailure.h"
#include "TableReader.h"
#include "TableWriter.h"
#include "TokenVerifier.h"

#include <QJsonDocument>


namespace {

const QString restPrefix = QString::fromLatin1(RestEndpoint::prefix);
constexpr auto objectType = "application/vnd.pgrst.object+json; charset=utf-8";
constexpr auto arrayType = "application/json; charset=utf-8";

QByteArray contentRange(qint64 offset, qint64 rows, std::optional<qint64> total)
{
    const QByteArray range = rows > 0 ? QByteArray::number(offset) + '-' + QByteArray::number(offset + rows - 1) : "*";
    return range + '/' + (total ? QByteArray::number(*total) : QByteArray("*"));
}

std::expected<QJsonValue, ApiError> jsonBody(const ServiceRequest &request)
{
    const QByteArray type = request.header("content-type").split(';').first().trimmed().toLower();
    if (!type.isEmpty() && type != "application/json")
        return std::unexpected(ApiError::make(415, QStringLiteral("PGRST107"),
                                              QStringLiteral("Content-Type not acceptable: %1").arg(QString::fromLatin1(type.left(80)))));
    QJsonParseError error;
    const QJsonDocument document = JsonBody::parse(request.body, &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        return std::unexpected(ApiError::make(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"),
                                              request.body.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                     : QJsonValue(error.errorString())));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// The rows asked for: "offset"/"limit" and the Range header together, at most `maxRows`.
std::pair<qint64, qint64> window(const RestQuery &query, const RestPreferences &preferences, qint64 maxRows)
{
    constexpr qint64 far = qint64(1) << 50; // beyond any table here; keeps the sums below from overflowing
    qint64 first = std::min(query.offset.value_or(0), far);
    std::optional<qint64> end; // one past the last row asked for
    if (query.limit)
        end = first + std::min(*query.limit, far);
    if (preferences.rangeFirst) {
        first = std::max(first, std::min(*preferences.rangeFirst, far));
        if (preferences.rangeLast) {
            const qint64 rangeEnd = std::min(*preferences.rangeLast, far) + 1;
            end = end ? std::min(*end, rangeEnd) : rangeEnd;
        }
    }
    const qint64 count = end ? std::max<qint64>(*end - first, 0) : maxRows;
    return {first, std::min(count, maxRows)};
}

// A write that changes rows needs a filter: a bare PATCH or DELETE would touch every row.
bool hasTableFilter(const RestQuery &query)
{
    return std::any_of(query.filters.begin(), query.filters.end(), [](const ScopedFilter &f) { return f.path.isEmpty(); });
}

ServiceResponse arrayResponse(JsonArrayBlocks &array, int status)
{
    QByteArrayList blocks = array.take();
    if (blocks.size() == 1)
        return ServiceResponse::bytes(blocks.takeFirst(), arrayType, status);
    return ServiceResponse::pieces(std::move(blocks), arrayType, status);
}

} // namespace

RestEndpoint::RestEndpoint(ServiceDatabase &db, const TokenVerifier &verifier, int maxRows, QObject *parent)
    : ServiceEndpoint(parent)
    , m_db(db)
    , m_verifier(verifier)
    , m_maxRows(maxRows)
{
}

QCoro::Task<ServiceResponse> RestEndpoint::handle(ServiceRequest request)
{
    co_return answer(request);
}

ServiceResponse RestEndpoint::answer(const ServiceRequest &request)
{
    const std::expected<Caller, ApiError> caller = m_verifier.tableCaller(request);
    if (!caller)
        return caller.error().toResponse().withHeader("WWW-Authenticate", "Bearer");
    const QString name = request.path.mid(restPrefix.size() + 1);
    const TableSchema *table = m_db.catalog().table(name);
    if (!table || !RowRules::forTable(name))
        return ApiError::make(404, QStringLiteral("PGRST205"),
                              QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(name.left(80)))
            .toResponse();
    const std::expected<RestPreferences, ApiError> preferences = RestPreferences::from(request);
    if (!preferences)
        return preferences.error().toResponse();
    const std::expected<RestQuery, ApiError> query = RestQueryParser::parse(request.queryItems());
    if (!query)
        return query.error().toResponse();

    const Call call{request, *table, *caller, *preferences, *query};
    std::expected<ServiceResponse, ApiError> response = std::unexpected(
        ApiError::make(405, QStringLiteral("PGRST117"),
                       QStringLiteral("Unsupported HTTP method: %1").arg(QString::fromLatin1(request.method.left(20)))));
    if (request.method == "GET" || request.method == "HEAD")
        response = read(call);
    else if (request.method == "POST")
        response = insert(call);
    else if (request.method == "PATCH")
        response = change(call, false);
    else if (request.method == "DELETE")
        response = change(call, true);
    if (!response)
        return response.error().toResponse();
    const QByteArray applied = preferences->applied();
    if (!applied.isEmpty())
        response->withHeader("Preference-Applied", applied);
    return *response;
}

std::expected<ServiceResponse, ApiError> RestEndpoint::read(const Call &call)
{
    const std::expected<ReadPlan, ApiError> plan = ReadPlan::build(m_db.catalog(), call.table, call.query);
    if (!plan)
        return std::unexpected(plan.error());
    const auto [offset, limit] = window(call.query, call.preferences, m_maxRows);
    TableReader reader(m_db, call.caller);
    if (call.request.method == "HEAD" && call.preferences.count && !call.preferences.singleObject) {
        // Only the count travels: no rows need to be read.
        const std::expected<qint64, ApiError> total = reader.count(plan->root());
        if (!total)
            return std::unexpected(total.error());
        const qint64 rows = std::clamp<qint64>(*total - offset, 0, limit);
        ServiceResponse response = ServiceResponse::bytes({}, arrayType);
        response.withHeader("Content-Range", contentRange(offset, rows, *total));
        return response;
    }
    // An array is written as the rows are read; one object is picked from the rows.
    JsonArrayBlocks array;
    const bool asArray = !call.preferences.singleObject;
    const std::expected<TableReader::Page, ApiError> page = reader.read(plan->root(), call.query.order, offset, limit,
                                                                       call.preferences.count, asArray ? &array : nullptr);
    if (!page)
        return std::unexpected(page.error());
    const std::expected<void, ApiError> single = checkSingle(call, page->rowCount);
    if (!single)
        return std::unexpected(single.error());
    const bool partial = page->total && page->rowCount < *page->total;
    const int status = partial ? 206 : 200;
    ServiceResponse response = asArray ? arrayResponse(array, status) : rowsResponse(call, page->rows, status);
    response.withHeader("Content-Range", contentRange(offset, page->rowCount, page->total));
    return response;
}

std::expected<ServiceResponse, ApiError> RestEndpoint::inTransaction(const Write &write)
{
    if (!m_db.begin())
        return std::unexpected(ApiError::make(503, QStringLiteral("XX000"), QStringLiteral("The database is busy. Try again.")));
    std::expected<ServiceResponse, ApiError> response = write();
    if (!response) {
        m_db.rollback();
        return response;
    }
    if (!m_db.commit()) {
        const bool full = SqlFailure::isOutOfSpace(m_db.lastError());
        m_db.rollback();
        return std::unexpected(full ? SqlFailure::outOfSpace()
                                    : ApiError::make(500, QStringLiteral("XX000"), QStringLiteral("The change could not be stored.")));
    }
    return response;
}

std::expected<ServiceResponse, ApiError> RestEndpoint::insert(const Call &call)
{
    const std::expected<QJsonValue, ApiError> body = jsonBody(call.request);
    if (!body)
        return std::unexpected(body.error());
    // The select list is checked before anything is written.
    const std::expected<ReadPlan, ApiError> plan = ReadPlan::build(m_db.catalog(), call.table, call.query);
    if (!plan)
        return std::unexpected(plan.error());
    return inTransaction([&]() -> std::expected<ServiceResponse, ApiError> {
        TableWriter writer(m_db, call.caller);
        const TableWriter::InsertOptions options{call.query.columns, call.query.onConflict, call.preferences.resolution};
        const std::expected<QList<qint64>, ApiError> written = writer.insert(call.table, *body, options);
        if (!written)
            return std::unexpected(written.error());
        const std::expected<QByteArrayList, ApiError> rows = representation(call, *written);
        if (!rows)
            return std::unexpected(rows.error());
        ServiceResponse response = rowsResponse(call, *rows, 201);
        response.withHeader("Content-Range", writtenRange(call, written->size()));
        return response;
    });
}

std::expected<ServiceResponse, ApiError> RestEndpoint::change(const Call &call, bool removing)
{
    if (!hasTableFilter(call.query))
        return std::unexpected(ApiError::make(400, QStringLiteral("21000"),
                                              removing ? QStringLiteral("DELETE requires a WHERE clause")
                                                       : QStringLiteral("UPDATE requires a WHERE clause"),
                                              QJsonValue::Null, QStringLiteral("Add a filter that names the rows to change.")));
    std::expected<QJsonValue, ApiError> body = QJsonValue();
    if (!removing) {
        body = jsonBody(call.request);
        if (!body)
            return std::unexpected(body.error());
        if (!body->isObject())
            return std::unexpected(ApiError::make(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"),
                                                  QStringLiteral("An update takes one JSON object.")));
    }
    const std::expected<ReadPlan, ApiError> plan = ReadPlan::build(m_db.catalog(), call.table, call.query);
    if (!plan)
        return std::unexpected(plan.error());
    return inTransaction([&]() -> std::expected<ServiceResponse, ApiError> {
        TableWriter writer(m_db, call.caller);
        const std::expected<QList<qint64>, ApiError> targets = writer.targets(
            call.table, call.query.filters, call.query.order, call.query.limit, removing ? TableAction::Delete : TableAction::Update);
        if (!targets)
            return std::unexpected(targets.error());
        std::expected<QByteArrayList, ApiError> rows;
        if (removing) {
            // What is deleted is read before it goes.
            rows = representation(call, *targets);
            if (!rows)
                return std::unexpected(rows.error());
            const std::expected<void, ApiError> removed = writer.remove(call.table, *targets);
            if (!removed)
                return std::unexpected(removed.error());
        } else {
            const std::expected<void, ApiError> updated = writer.update(call.table, body->toObject(), *targets);
            if (!updated)
                return std::unexpected(updated.error());
            rows = representation(call, *targets);
        }
        if (!rows)
            return std::unexpected(rows.error());
        const std::expected<void, ApiError> single = checkSingle(call, targets->size());
        if (!single)
            return std::unexpected(single.error());
        const bool withRows = call.preferences.returning == RestPreferences::Return::Representation;
        ServiceResponse response = rowsResponse(call, *rows, withRows ? 200 : 204);
        response.withHeader("Content-Range", writtenRange(call, targets->size()));
        return response;
    });
}

QByteArray RestEndpoint::writtenRange(const Call &call, qint64 rows) const
{
    return contentRange(0, rows, call.preferences.count ? std::optional<qint64>(rows) : std::nullopt);
}

std::expected<QByteArrayList, ApiError> RestEndpoint::representation(const Call &call, const QList<qint64> &rowIds)
{
    const bool wanted = call.preferences.returning == RestPreferences::Return::Representation;
    if (!wanted || rowIds.isEmpty())
        return QByteArrayList();
    const std::expected<ReadPlan, ApiError> plan = ReadPlan::build(m_db.catalog(), call.table, call.query);
    if (!plan)
        return std::unexpected(plan.error());
    TableReader reader(m_db, call.caller);
    std::expected<QByteArrayList, ApiError> rows = reader.rowsWithIds(plan->root(), rowIds);
    // Rows written but not readable by their writer cannot be returned: refused as a whole.
    if (rows && rows->size() < rowIds.size() && call.request.method != "DELETE")
        return std::unexpected(ApiError::make(call.caller.isSignedIn() ? 403 : 401, QStringLiteral("42501"),
                                              QStringLiteral("new row violates row-level security policy for table \"%1\"")
                                                  .arg(call.table.name)));
    return rows;
}

std::expected<void, ApiError> RestEndpoint::checkSingle(const Call &call, qsizetype rows) const
{
    if (!call.preferences.singleObject || rows == 1)
        return {};
    return std::unexpected(ApiError::make(406, QStringLiteral("PGRST116"),
                                          QStringLiteral("JSON object requested, multiple (or no) rows returned"),
                                          QStringLiteral("The result contains %1 rows").arg(rows)));
}

ServiceResponse RestEndpoint::rowsResponse(const Call &call, const QByteArrayList &rows, int status) const
{
    const bool writing = call.request.method != "GET" && call.request.method != "HEAD";
    if (writing && call.preferences.returning != RestPreferences::Return::Representation)
        return ServiceResponse::empty(status);
    if (call.preferences.singleObject)
        return ServiceResponse::bytes(rows.value(0, "null"), objectType, status);
    JsonArrayBlocks array;
    for (const QByteArray &row : rows)
        array.append(row);
    return arrayResponse(array, status);
}
