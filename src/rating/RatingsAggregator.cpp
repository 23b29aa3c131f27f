#include "RatingsAggregator.h"

#include "BackendClient.h"
#include "Clock.h"
#include "DateCoding.h"
#include "JsonFields.h"
#include "LibraryPaging.h"
#include "TablePaging.h"
#include "UuidText.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using LibraryPaging::signedInUserID;

// One "vorla_feedback" row as the profile synthesis receives it; none when the row does not read.
std::optional<QJsonObject> feedbackEntry(const QJsonValue &row, const QDateTime &now)
{
    using namespace JsonFields;
    const QJsonObject o = row.toObject();
    qint64 rating = 0;
    std::optional<QString> text;
    std::optional<QDateTime> createdAt;
    StrictReader r;
    r.required(rating, integer(o.value(QLatin1String("rating"))));
    r.optional(text, string(o.value(QLatin1String("feedback_text"))));
    r.optional(createdAt, isoDate(o.value(QLatin1String("created_at"))));
    if (!row.isObject() || r.error())
        return std::nullopt;
    QJsonObject entry{{QStringLiteral("rating"), rating},
                      {QStringLiteral("created_at"), DateCoding::toIso8601WholeSeconds(createdAt.value_or(now))}};
    if (text)
        entry.insert(QStringLiteral("feedback_text"), *text);
    return entry;
}

} // namespace

RatingsAggregator::RatingsAggregator(BackendClient &client, Clock *clock)
    : m_client(&client)
    , m_clock(clock ? clock : Clock::system())
{
}

LibraryService::FetchRatedCategoryCounts RatingsAggregator::libraryRatedCounts(BackendClient &client)
{
    const QPointer<BackendClient> guard(&client);
    return [guard]() -> QCoro::Task<std::expected<QHash<QString, int>, QString>> {
        return [](QPointer<BackendClient> client) -> QCoro::Task<std::expected<QHash<QString, int>, QString>> {
            QCoro::Task<QHash<QString, int>> read = categoryCountsFor(client, CancelToken());
            const QHash<QString, int> counts = co_await std::move(read);
            co_return counts;
        }(guard);
    };
}

// MARK: Reading

QCoro::Task<RatingsAggregator::Result<std::optional<QJsonArray>>>
RatingsAggregator::readOwnRows(QPointer<BackendClient> client, OwnRows which, CancelToken cancel)
{
    const std::optional<QUuid> user = client ? signedInUserID(*client) : std::nullopt;
    if (!user)
        co_return std::optional<QJsonArray>();
    const QString userText = UuidText::upper(*user);
    TableQuery query = which == OwnRows::portfolioItems ? client->from(QStringLiteral("portfolio_items"))
                                                         : client->from(QStringLiteral("design_ratings"));
    switch (which) {
    case OwnRows::ratings:
        query.select(QStringLiteral("rating, sample:samples(category_name, tokens_data)"));
        break;
    case OwnRows::portfolioItems:
        query.select(QStringLiteral("title, tokens_data, tags"));
        break;
    case OwnRows::categories:
        query.select(QStringLiteral("rating, sample:samples(category_name)"));
        break;
    case OwnRows::ratedDesigns:
        query.select(QStringLiteral("id, rating, rated_at, sample:samples(id, name, category_name, screenshot_path, color_hexes)"));
        break;
    }
    query.eq(QStringLiteral("user_id"), userText);
    if (which == OwnRows::ratedDesigns)
        query.order(QStringLiteral("rated_at"), OrderOptions{.ascending = false});
    query.order(QStringLiteral("id"));

    QCoro::Task<std::expected<QJsonArray, BackendError>> read = fetchAllRows(query, pageSize, cancel);
    const std::expected<QJsonArray, BackendError> rows = co_await std::move(read);
    if (!rows)
        co_return ratingFailure(rows.error());
    // Rows of one account are never reported under another.
    if (!client || signedInUserID(*client) != user)
        co_return ratingFailure(CancellationError());
    co_return std::optional<QJsonArray>(*rows);
}

QCoro::Task<RatingsAggregator::Result<std::optional<RatingsSummary>>> RatingsAggregator::fetchSummary(CancelToken cancel) const
{
    return summaryFor(m_client, std::move(cancel));
}

QCoro::Task<RatingsAggregator::Result<std::optional<RatingsSummary>>>
RatingsAggregator::summaryFor(QPointer<BackendClient> client, CancelToken cancel)
{
    QJsonArray ratings;
    {
        QCoro::Task<Result<std::optional<QJsonArray>>> read = readOwnRows(client, OwnRows::ratings, cancel);
        Result<std::optional<QJsonArray>> rows = co_await std::move(read);
        if (!rows)
            co_return std::unexpected(rows.error());
        if (!*rows)
            co_return std::optional<RatingsSummary>();
        ratings = std::move(**rows);
    }
    // The worker holds the only reference to the rows, so that thousands of parsed rows are
    // freed on the thread pool rather than on the GUI thread once the summary is made.
    QFuture<std::optional<RatingsSummary>> work = QtConcurrent::run([ratings = std::move(ratings)] {
        return summarize(ratings);
    });
    const std::optional<RatingsSummary> summary = co_await work;
    co_return summary;
}

QCoro::Task<RatingsAggregator::Result<std::optional<QStringList>>>
RatingsAggregator::fetchPortfolioSummaries(CancelToken cancel) const
{
    return portfolioLinesFor(m_client, std::move(cancel));
}

QCoro::Task<RatingsAggregator::Result<std::optional<QStringList>>>
RatingsAggregator::portfolioLinesFor(QPointer<BackendClient> client, CancelToken cancel)
{
    QCoro::Task<Result<std::optional<QJsonArray>>> read = readOwnRows(client, OwnRows::portfolioItems, cancel);
    const Result<std::optional<QJsonArray>> rows = co_await std::move(read);
    if (!rows)
        co_return std::unexpected(rows.error());
    if (!*rows)
        co_return std::optional<QStringList>();
    QFuture<QStringList> work = QtConcurrent::run([](QJsonArray items) {
        QStringList lines;
        for (const QJsonValue &item : std::as_const(items)) {
            if (const std::optional<QString> line = portfolioLine(item))
                lines.append(*line);
        }
        return lines;
    }, **rows);
    const QStringList lines = co_await work;
    if (lines.isEmpty())
        co_return std::optional<QStringList>();
    co_return std::optional<QStringList>(lines);
}

QCoro::Task<QList<QJsonObject>> RatingsAggregator::fetchRecentFeedback(int limit, CancelToken cancel) const
{
    return feedbackFor(m_client, m_clock, limit, std::move(cancel));
}

QCoro::Task<QList<QJsonObject>> RatingsAggregator::feedbackFor(QPointer<BackendClient> client, Clock *clock, int limit,
                                                               CancelToken cancel)
{
    const std::optional<QUuid> user = client ? signedInUserID(*client) : std::nullopt;
    if (!user)
        co_return QList<QJsonObject>();
    const TableQuery query = client->from(QStringLiteral("vorla_feedback"))
                                 .select(QStringLiteral("*"))
                                 .eq(QStringLiteral("user_id"), UuidText::upper(*user))
                                 .order(QStringLiteral("created_at"), OrderOptions{.ascending = false})
                                 .limit(limit);
    const BackendResult result = co_await query.execute(cancel);
    if (!result || cancel.isCancelled() || !client || signedInUserID(*client) != user)
        co_return QList<QJsonObject>();
    const QDateTime now = clock->now();
    QList<QJsonObject> entries;
    for (const QJsonValue &row : result->rows) {
        if (std::optional<QJsonObject> entry = feedbackEntry(row, now))
            entries.append(std::move(*entry));
    }
    co_return entries;
}

QCoro::Task<QHash<QString, int>> RatingsAggregator::fetchRatedCategoryCounts(CancelToken cancel) const
{
    return categoryCountsFor(m_client, std::move(cancel));
}

QCoro::Task<QHash<QString, int>> RatingsAggregator::categoryCountsFor(QPointer<BackendClient> client, CancelToken cancel)
{
    QCoro::Task<Result<std::optional<QJsonArray>>> read = readOwnRows(client, OwnRows::categories, cancel);
    const Result<std::optional<QJsonArray>> rows = co_await std::move(read);
    if (!rows || !*rows)
        co_return QHash<QString, int>();
    co_return ratedCategoryCounts(**rows);
}

QCoro::Task<RatingsAggregator::Result<QList<RatedSample>>>
RatingsAggregator::fetchRatedSamples(std::optional<QString> category, CancelToken cancel) const
{
    return ratedSamplesFor(m_client, m_clock, std::move(category), std::move(cancel));
}

QCoro::Task<RatingsAggregator::Result<QList<RatedSample>>>
RatingsAggregator::ratedSamplesFor(QPointer<BackendClient> client, Clock *clock, std::optional<QString> category,
                                   CancelToken cancel)
{
    QCoro::Task<Result<std::optional<QJsonArray>>> read = readOwnRows(client, OwnRows::ratedDesigns, cancel);
    const Result<std::optional<QJsonArray>> rows = co_await std::move(read);
    if (!rows)
        co_return std::unexpected(rows.error());
    if (!*rows)
        co_return QList<RatedSample>();
    const QUrl projectURL = client->projectUrl();
    const QDateTime now = clock->now();
    QFuture<QList<RatedSample>> work = QtConcurrent::run(&RatingsAggregator::ratedSamples, **rows, category,
                                                         projectURL, now);
    const QList<RatedSample> samples = co_await work;
    co_return samples;
}
