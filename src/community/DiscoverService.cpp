#include "DiscoverService.h"

#include "BackendClient.h"
#include "DiscoverSearchPost.h"
#include "JsonFields.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>

namespace {

std::expected<std::optional<DiscoverItem>, DecodingError> decodeDiscoverRow(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::wrongType);
    return JsonFields::record<DiscoverItem>(value.toObject().value(QLatin1String("sample")), &DiscoverItem::fromJson);
}

} // namespace

DiscoverService::DiscoverService(BackendClient *client, QNetworkAccessManager *network, QUrl webHost)
    : m_client(client)
    , m_network(network)
    , m_webHost(std::move(webHost))
{
}

QCoro::Task<DiscoverService::Result<DiscoverService::Page>> DiscoverService::feed(int offset, CancelToken cancel)
{
    // Nothing of the service is read after the first answer: its owner may have let it go.
    const QPointer<BackendClient> client = m_client;
    QCoro::Task<Result<Page>> first = personalised(client, offset, cancel);
    Result<Page> page = co_await std::move(first);
    if (page || cancel.isCancelled())
        co_return page;
    QCoro::Task<Result<Page>> fallback = trending(client, offset, cancel);
    Result<Page> trendingPage = co_await std::move(fallback);
    co_return trendingPage;
}

QCoro::Task<DiscoverService::Result<DiscoverService::Page>> DiscoverService::personalised(QPointer<BackendClient> client, int offset, CancelToken cancel)
{
    if (!client)
        co_return libraryFailure(CancellationError());
    const QJsonObject parameters{{QStringLiteral("result_limit"), pageSize},
                                 {QStringLiteral("result_offset"), offset},
                                 {QStringLiteral("refresh_token"), 0}};
    const TableQuery call = client->rpc(QStringLiteral("get_for_you_feed_v2"), parameters);
    const BackendResult answer = co_await call.execute(cancel);
    if (!answer)
        co_return libraryFailure(answer.error());
    if (!answer->json.isArray())
        co_return libraryFailure(DecodingError::wrongType);
    Page page;
    const QJsonArray rows = answer->json.toArray();
    for (const QJsonValue &row : rows) {
        std::expected<std::optional<DiscoverItem>, DecodingError> sample = decodeDiscoverRow(row);
        if (!sample)
            co_return libraryFailure(sample.error());
        if (*sample)
            page.items.append(std::move(**sample));
    }
    page.hasMore = rows.size() >= pageSize;
    co_return page;
}

QCoro::Task<DiscoverService::Result<DiscoverService::Page>> DiscoverService::trending(QPointer<BackendClient> client, int offset, CancelToken cancel)
{
    if (!client)
        co_return libraryFailure(CancellationError());
    const QJsonObject parameters{{QStringLiteral("result_limit"), pageSize}, {QStringLiteral("result_offset"), offset}};
    const TableQuery call = client->rpc(QStringLiteral("get_trending_samples"), parameters);
    const BackendResult answer = co_await call.execute(cancel);
    if (!answer)
        co_return libraryFailure(answer.error());
    if (!answer->json.isArray())
        co_return libraryFailure(DecodingError::wrongType);
    const JsonFields::Field<QList<DiscoverItem>> items = JsonFields::list<DiscoverItem>(answer->json, &DiscoverItem::fromJson);
    if (!items)
        co_return libraryFailure(items.error());
    Page page{items->value_or(QList<DiscoverItem>()), false};
    page.hasMore = page.items.size() >= pageSize;
    co_return page;
}

QJsonObject DiscoverService::searchBody(const QString &query, DiscoverSort::Value sort, bool motionOnly, int offset)
{
    QJsonObject body{{QStringLiteral("sort"), DiscoverSort::rawValue(sort)},
                     {QStringLiteral("offset"), offset},
                     {QStringLiteral("limit"), pageSize}};
    if (!query.isEmpty())
        body.insert(QStringLiteral("q"), query);
    if (motionOnly)
        body.insert(QStringLiteral("filters"), QJsonObject{{QStringLiteral("media"), QStringLiteral("motion")}});
    return body;
}

QCoro::Task<DiscoverService::Result<DiscoverService::Page>> DiscoverService::search(QString query, DiscoverSort::Value sort,
                                                                                    bool motionOnly, int offset,
                                                                                    CancelToken cancel)
{
    const QJsonObject body = searchBody(query, sort, motionOnly, offset);
    QCoro::Task<std::expected<DiscoverSearchPost::Reply, LibraryFailure>> posting
        = DiscoverSearchPost::send(m_network, m_webHost, body, searchTimeoutMs, cancel);
    const std::expected<DiscoverSearchPost::Reply, LibraryFailure> reply = co_await std::move(posting);
    if (!reply)
        co_return std::unexpected(reply.error());
    const std::optional<QJsonValue> json = JsonFields::parse(reply->body);
    if (!json || !json->isObject())
        co_return libraryFailure(DecodingError::notJson);
    const QJsonObject object = json->toObject();
    Page page;
    QList<DiscoverItem> samples;
    std::optional<bool> hasMore;
    JsonFields::StrictReader read;
    read.required(samples, JsonFields::list<DiscoverItem>(object.value(QLatin1String("samples")), &DiscoverItem::fromJson));
    read.optional(hasMore, JsonFields::boolean(object.value(QLatin1String("hasMore"))));
    if (read.error())
        co_return libraryFailure(*read.error());
    page.items = std::move(samples);
    page.hasMore = hasMore.value_or(false);
    co_return page;
}
