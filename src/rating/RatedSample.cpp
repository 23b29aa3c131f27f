#include "RatedSample.h"

#include "JsonFields.h"
#include "SwipeCandidate.h"
#include "UuidText.h"

std::expected<std::optional<RatedSample>, DecodingError>
RatedSample::fromRatingRow(const QJsonValue &row, const QUrl &projectURL, const QDateTime &now)
{
    using namespace JsonFields;
    if (!row.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = row.toObject();
    RatedSample rated;
    std::optional<QDateTime> ratedAt;
    StrictReader r;
    r.required(rated.ratingID, uuid(o.value(QLatin1String("id"))));
    r.required(rated.rating, integer(o.value(QLatin1String("rating"))));
    r.optional(ratedAt, isoDate(o.value(QLatin1String("rated_at"))));
    const QJsonValue design = o.value(QLatin1String("sample"));
    if (design.isUndefined() || design.isNull()) {
        if (const std::optional<DecodingError> error = r.error())
            return std::unexpected(*error);
        return std::optional<RatedSample>();
    }
    if (!design.isObject())
        return std::unexpected(DecodingError::wrongType);
    const QJsonObject d = design.toObject();
    std::optional<QString> categoryName;
    std::optional<QStringList> colors;
    r.required(rated.sampleID, uuid(d.value(QLatin1String("id"))));
    r.required(rated.name, string(d.value(QLatin1String("name"))));
    r.optional(categoryName, string(d.value(QLatin1String("category_name"))));
    r.optional(rated.screenshotPath, string(d.value(QLatin1String("screenshot_path"))));
    r.optional(colors, strings(d.value(QLatin1String("color_hexes"))));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    rated.ratedAt = ratedAt.value_or(now);
    rated.categoryName = categoryName.value_or(uncategorized);
    rated.screenshotURL = SwipeCandidate::publicScreenshotURL(rated.screenshotPath, projectURL);
    rated.colorsHex = colors.value_or(QStringList());
    return std::optional<RatedSample>(std::move(rated));
}

QString RatedSample::ratingIDText() const
{
    return UuidText::upper(ratingID);
}

QString RatedSample::sampleIDText() const
{
    return UuidText::upper(sampleID);
}
