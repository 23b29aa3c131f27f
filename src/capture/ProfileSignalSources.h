#pragma once

#include "RatingsSummary.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>

// What a profile regeneration reads of the signed-in user's ratings, portfolio and feedback.
// The rating subsystem reads them; the application hands its readers in. Each call reads
// afresh.
struct ProfileSignalSources
{
    // Why a read failed, for the log (never profile text).
    struct ReadFailure
    {
        QString message;
    };
    template<typename T>
    using Read = std::expected<T, ReadFailure>;

    // The ratings summary; none when the user rated nothing.
    std::function<QCoro::Task<Read<std::optional<RatingsSummary>>>()> fetchSummary;
    // One line per portfolio item; none without items.
    std::function<QCoro::Task<Read<std::optional<QStringList>>>()> fetchPortfolioSummaries;
    // The newest `limit` feedback notes; empty on any failure.
    std::function<QCoro::Task<QList<QJsonObject>>(int limit)> fetchRecentFeedback;
    // Rated designs per category name as stored; empty on any failure.
    std::function<QCoro::Task<QHash<QString, int>>()> fetchRatedCategoryCounts;

    bool isComplete() const
    {
        return fetchSummary && fetchPortfolioSummaries && fetchRecentFeedback && fetchRatedCategoryCounts;
    }
};
