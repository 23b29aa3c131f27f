#pragma once

#include "DecodingError.h"

#include <QJsonObject>
#include <QString>

#include <expected>

// The user's swipe ratings in brief, sent with profile synthesis: how many designs still rated
// (their design row exists), split by reaction, and a short description of each reaction's
// designs.
struct RatingsSummary
{
    int total = 0;
    int lovedCount = 0;    // rating 1
    int dislikedCount = 0; // rating -1
    int neutralCount = 0;  // rating 2
    QString lovedPatterns;
    QString dislikedPatterns;
    QString neutralPatterns;

    // The form sent as "ratings_summary": "total", "loved_count", "disliked_count",
    // "neutral_count", "loved_patterns", "disliked_patterns", "neutral_patterns".
    QJsonObject dictionaryRepresentation() const;

    // Stored form, keyed by the field names; reading requires all seven keys.
    QJsonObject encode() const;
    static std::expected<RatingsSummary, DecodingError> decode(const QJsonValue &json);

    friend bool operator==(const RatingsSummary &, const RatingsSummary &) = default;
};
