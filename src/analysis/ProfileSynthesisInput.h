#pragma once

#include "RatingsSummary.h"
#include "SampleSummary.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

// What profile synthesis is asked to write about, gathered by the caller.
struct ProfileSynthesisInput
{
    QList<SampleSummary> samples;                // the user's samples and saved designs, in order
    std::optional<RatingsSummary> ratingsSummary; // absent when the user has rated nothing
    std::optional<QStringList> portfolioLines;    // one line per portfolio item
    // Feedback on AI output: {"rating": integer, "created_at": ISO 8601 text,
    // "feedback_text": text when present}, newest first.
    std::optional<QList<QJsonObject>> recentFeedback;
    std::optional<QStringList> scopedCategories; // categories that get a profile of their own
};
