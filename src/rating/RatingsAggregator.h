#pragma once

#include "CancelToken.h"
#include "LibraryService.h"
#include "RatedSample.h"
#include "RatingFailure.h"
#include "RatingsSummary.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <expected>
#include <optional>

class BackendClient;
class Clock;

// Reads the signed-in user's own ratings, portfolio items and feedback notes and condenses
// them: the ratings summary, one line per portfolio item, the newest feedback, rated designs
// per category and the rated designs themselves. Whole histories are read in pages of 500
// rows; results read while the account changed are never reported. Callers make one for the
// work at hand and keep it until their calls end; use on the GUI thread. The condensing runs
// on a worker thread.
class RatingsAggregator
{
public:
    template<typename T>
    using Result = std::expected<T, RatingFailure>;

    static constexpr qint64 pageSize = 500;

    // `clock` stands in for missing dates; none: the computer's clock.
    explicit RatingsAggregator(BackendClient &client, Clock *clock = nullptr);

    // None when signed out or when no rated design still exists.
    QCoro::Task<Result<std::optional<RatingsSummary>>> fetchSummary(CancelToken cancel = {}) const;
    // One line per portfolio item; none when signed out or without items.
    QCoro::Task<Result<std::optional<QStringList>>> fetchPortfolioSummaries(CancelToken cancel = {}) const;
    // The newest `limit` feedback notes as {"rating", "created_at", "feedback_text" when
    // written}; empty when signed out or when nothing can be read.
    QCoro::Task<QList<QJsonObject>> fetchRecentFeedback(int limit, CancelToken cancel = {}) const;
    // Rated designs per category name as stored; empty when signed out or on any failure.
    QCoro::Task<QHash<QString, int>> fetchRatedCategoryCounts(CancelToken cancel = {}) const;
    // Newest rating first; with `category`, only designs whose category normalises to the
    // same name. Empty when signed out.
    QCoro::Task<Result<QList<RatedSample>>> fetchRatedSamples(std::optional<QString> category = std::nullopt,
                                                             CancelToken cancel = {}) const;

    // The library's source of rated counts: a fresh aggregator on `client` for each call.
    static LibraryService::FetchRatedCategoryCounts libraryRatedCounts(BackendClient &client);

    // The condensing steps, pure and safe on any thread. Rows that do not read are passed over.
    // From "rating, sample:samples(category_name, tokens_data)" rows.
    static std::optional<RatingsSummary> summarize(const QJsonArray &ratingRows);
    // From one "title, tokens_data, tags" row; none when the row does not read.
    static std::optional<QString> portfolioLine(const QJsonValue &portfolioRow);
    // From "rating, sample:samples(category_name)" rows.
    static QHash<QString, int> ratedCategoryCounts(const QJsonArray &ratingRows);
    static QList<RatedSample> ratedSamples(const QJsonArray &ratingRows, const std::optional<QString> &category,
                                           const QUrl &projectURL, const QDateTime &now);

private:
    struct RatingRow;
    enum class OwnRows { ratings, portfolioItems, categories, ratedDesigns };

    // The description of one reaction's rated designs: their two leading categories, a dark
    // or light background and sharp or rounded corners when at least two designs agree.
    static QString describePatterns(const QList<RatingRow> &rows);

    // Every row of the signed-in user's `which` read; none when nobody is signed in, a
    // cancellation when the task is cancelled or the account changed before the last page.
    static QCoro::Task<Result<std::optional<QJsonArray>>> readOwnRows(QPointer<BackendClient> client, OwnRows which,
                                                                      CancelToken cancel);
    static QCoro::Task<Result<std::optional<RatingsSummary>>> summaryFor(QPointer<BackendClient> client,
                                                                         CancelToken cancel);
    static QCoro::Task<Result<std::optional<QStringList>>> portfolioLinesFor(QPointer<BackendClient> client,
                                                                             CancelToken cancel);
    static QCoro::Task<QList<QJsonObject>> feedbackFor(QPointer<BackendClient> client, Clock *clock, int limit,
                                                       CancelToken cancel);
    static QCoro::Task<QHash<QString, int>> categoryCountsFor(QPointer<BackendClient> client, CancelToken cancel);
    static QCoro::Task<Result<QList<RatedSample>>> ratedSamplesFor(QPointer<BackendClient> client, Clock *clock,
                                                                   std::optional<QString> category,
                                                                   CancelToken cancel);

    BackendClient *m_client;
    Clock *m_clock;
};
