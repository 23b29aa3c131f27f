#include "RatingsSummary.h"

QJsonObject RatingsSummary::dictionaryRepresentation() const
{
    return {{QStringLiteral("total"), total},
            {QStringLiteral("loved_count"), lovedCount},
            {QStringLiteral("disliked_count"), dislikedCount},
            {QStringLiteral("neutral_count"), neutralCount},
            {QStringLiteral("loved_patterns"), lovedPatterns},
            {QStringLiteral("disliked_patterns"), dislikedPatterns},
            {QStringLiteral("neutral_patterns"), neutralPatterns}};
}
