#include "RatingsSummary.h"

#include "JsonFields.h"

#include <limits>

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

QJsonObject RatingsSummary::encode() const
{
    return {{QStringLiteral("total"), total},
            {QStringLiteral("lovedCount"), lovedCount},
            {QStringLiteral("dislikedCount"), dislikedCount},
            {QStringLiteral("neutralCount"), neutralCount},
            {QStringLiteral("lovedPatterns"), lovedPatterns},
            {QStringLiteral("dislikedPatterns"), dislikedPatterns},
            {QStringLiteral("neutralPatterns"), neutralPatterns}};
}

std::expected<RatingsSummary, DecodingError> RatingsSummary::decode(const QJsonValue &json)
{
    using namespace JsonFields;
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    const auto count = [&o](const char *key) -> Field<qint64> {
        const Field<qint64> value = integer(o.value(QLatin1String(key)));
        if (value && *value && (**value < std::numeric_limits<int>::min() || **value > std::numeric_limits<int>::max()))
            return std::unexpected(DecodingError::invalidValue);
        return value;
    };
    qint64 total = 0, loved = 0, disliked = 0, neutral = 0;
    RatingsSummary summary;
    StrictReader r;
    r.required(total, count("total"));
    r.required(loved, count("lovedCount"));
    r.required(disliked, count("dislikedCount"));
    r.required(neutral, count("neutralCount"));
    r.required(summary.lovedPatterns, string(o.value(QLatin1String("lovedPatterns"))));
    r.required(summary.dislikedPatterns, string(o.value(QLatin1String("dislikedPatterns"))));
    r.required(summary.neutralPatterns, string(o.value(QLatin1String("neutralPatterns"))));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    summary.total = int(total);
    summary.lovedCount = int(loved);
    summary.dislikedCount = int(disliked);
    summary.neutralCount = int(neutral);
    return summary;
}
