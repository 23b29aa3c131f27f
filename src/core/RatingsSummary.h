#pragma once

#include <QJsonObject>
#include <QString>

// The user's swipe ratings in summary: how many designs were rated and how, with a written
// description of the patterns in each group. Profile synthesis sends it along.
struct RatingsSummary
{
    qint64 total = 0; // rated designs that still have their design row
    qint64 lovedCount = 0;
    qint64 dislikedCount = 0;
    qint64 neutralCount = 0;
    QString lovedPatterns;
    QString dislikedPatterns;
    QString neutralPatterns;

    // {"total", "loved_count", "disliked_count", "neutral_count" (integers),
    //  "loved_patterns", "disliked_patterns", "neutral_patterns" (texts)}
    QJsonObject dictionaryRepresentation() const;

    friend bool operator==(const RatingsSummary &, const RatingsSummary &) = default;
};
