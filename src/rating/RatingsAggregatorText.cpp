// The aggregator's condensing steps: pure functions over rows already read.

#include "RatingsAggregator.h"

#include "DesignTokenDescriptions.h"
#include "DesignTokens.h"
#include "JSONDocument.h"
#include "JsonFields.h"
#include "SampleCategory.h"

#include <algorithm>

namespace {

// The tokens of a "tokens_data" value, when it holds a document that reads as design tokens.
std::optional<DesignTokens> tokensOf(const QJsonValue &tokensData)
{
    // An inline document is read as it is, without a round trip through its text.
    if (tokensData.isObject()) {
        std::expected<DesignTokens, DecodingError> tokens = DesignTokens::decode(tokensData);
        return tokens ? std::optional<DesignTokens>(std::move(*tokens)) : std::nullopt;
    }
    const JSONDocument document = JSONDocument::decode(tokensData);
    if (!document.data)
        return std::nullopt;
    std::expected<DesignTokens, DecodingError> tokens = DesignTokens::fromJson(*document.data);
    if (!tokens)
        return std::nullopt;
    return std::move(*tokens);
}

// Whether the first palette entry in the "background" or "surface" role is dark; none without
// such an entry.
std::optional<bool> hasDarkBase(const DesignTokens &tokens)
{
    for (const ColorToken &color : tokens.colors) {
        if (color.role == QLatin1String("background") || color.role == QLatin1String("surface"))
            return DesignTokenDescriptions::isDarkHexColor(color.hex);
    }
    return std::nullopt;
}

// The value of a radius text that is a whole decimal integer, with an optional sign; none for
// anything else ("8px", "4.5", " 4", an overflow).
std::optional<qint64> wholeInteger(const QString &text)
{
    QStringView digits(text);
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// "a" or "a, b": the one or two most frequent names; equal counts keep their first appearance.
QString leadingCategories(const QList<QPair<QString, int>> &counted)
{
    QList<QPair<QString, int>> ranked = counted;
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList names;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, ranked.size()); ++i)
        names.append(ranked[i].first);
    return names.join(QStringLiteral(", "));
}

// True when `count` outnumbers `other` and is at least 2.
bool prevails(int count, int other)
{
    return count > other && count >= 2;
}

} // namespace

// One rating with the parts of its design that the summary reads.
struct RatingsAggregator::RatingRow
{
    qint64 rating = 0;
    bool hasSample = false;
    std::optional<QString> categoryName;
    QJsonValue tokensData;

    static std::optional<RatingRow> read(const QJsonValue &row)
    {
        using namespace JsonFields;
        const QJsonObject o = row.toObject();
        RatingRow decoded;
        StrictReader r;
        r.required(decoded.rating, integer(o.value(QLatin1String("rating"))));
        const QJsonValue sample = o.value(QLatin1String("sample"));
        if (sample.isObject()) {
            decoded.hasSample = true;
            r.optional(decoded.categoryName, string(sample.toObject().value(QLatin1String("category_name"))));
            decoded.tokensData = sample.toObject().value(QLatin1String("tokens_data"));
        } else if (!sample.isUndefined() && !sample.isNull()) {
            return std::nullopt;
        }
        if (!row.isObject() || r.error())
            return std::nullopt;
        return decoded;
    }
};

QString RatingsAggregator::describePatterns(const QList<RatingRow> &rows)
{
    if (rows.isEmpty())
        return QStringLiteral("none");
    QList<QPair<QString, int>> categories; // in order of first appearance
    QHash<QString, qsizetype> categoryIndex;
    int dark = 0, light = 0, sharp = 0, rounded = 0;
    for (const RatingRow &row : rows) {
        if (row.categoryName) {
            const auto known = categoryIndex.constFind(*row.categoryName);
            if (known != categoryIndex.cend()) {
                ++categories[*known].second;
            } else {
                categoryIndex.insert(*row.categoryName, categories.size());
                categories.append({*row.categoryName, 1});
            }
        }
        const std::optional<DesignTokens> tokens = tokensOf(row.tokensData);
        if (!tokens)
            continue;
        if (const std::optional<bool> isDark = hasDarkBase(*tokens))
            ++(*isDark ? dark : light);
        if (tokens->borderRadius) {
            if (const std::optional<qint64> radius = wholeInteger(*tokens->borderRadius))
                ++(*radius < 5 ? sharp : rounded);
        }
    }
    QStringList phrases;
    if (!categories.isEmpty())
        phrases.append(QStringLiteral("mostly ") + leadingCategories(categories) + QStringLiteral(" designs"));
    if (prevails(dark, light))
        phrases.append(QStringLiteral("dark backgrounds"));
    else if (prevails(light, dark))
        phrases.append(QStringLiteral("light backgrounds"));
    if (prevails(rounded, sharp))
        phrases.append(QStringLiteral("rounded corners"));
    else if (prevails(sharp, rounded))
        phrases.append(QStringLiteral("sharp corners"));
    return phrases.isEmpty() ? QStringLiteral("mixed styles") : phrases.join(QStringLiteral("; "));
}

std::optional<RatingsSummary> RatingsAggregator::summarize(const QJsonArray &ratingRows)
{
    QList<RatingRow> loved, disliked, neutral;
    int total = 0;
    for (const QJsonValue &value : ratingRows) {
        const std::optional<RatingRow> row = RatingRow::read(value);
        if (!row || !row->hasSample)
            continue;
        ++total;
        if (row->rating == 1)
            loved.append(*row);
        else if (row->rating == -1)
            disliked.append(*row);
        else if (row->rating == 2)
            neutral.append(*row);
    }
    if (total == 0)
        return std::nullopt;
    RatingsSummary summary;
    summary.total = total;
    summary.lovedCount = int(loved.size());
    summary.dislikedCount = int(disliked.size());
    summary.neutralCount = int(neutral.size());
    summary.lovedPatterns = describePatterns(loved);
    summary.dislikedPatterns = describePatterns(disliked);
    summary.neutralPatterns = describePatterns(neutral);
    return summary;
}

std::optional<QString> RatingsAggregator::portfolioLine(const QJsonValue &portfolioRow)
{
    using namespace JsonFields;
    if (!portfolioRow.isObject())
        return std::nullopt;
    const QJsonObject o = portfolioRow.toObject();
    std::optional<QString> title;
    std::optional<QStringList> tags;
    StrictReader r;
    r.optional(title, string(o.value(QLatin1String("title"))));
    r.optional(tags, strings(o.value(QLatin1String("tags"))));
    if (r.error())
        return std::nullopt;

    QString line = title.value_or(QStringLiteral("Untitled"));
    if (const std::optional<DesignTokens> tokens = tokensOf(o.value(QLatin1String("tokens_data")))) {
        QStringList parts;
        if (const std::optional<bool> isDark = hasDarkBase(*tokens))
            parts.append(*isDark ? QStringLiteral("dark base") : QStringLiteral("light base"));
        if (tokens->borderRadius)
            parts.append(QStringLiteral("radius: ") + *tokens->borderRadius);
        if (!parts.isEmpty())
            line += QStringLiteral(" — ") + parts.join(QStringLiteral(", "));
    }
    if (tags && !tags->isEmpty())
        line += QStringLiteral(" [tags: ") + tags->join(QStringLiteral(", ")) + QLatin1Char(']');
    return line;
}

QHash<QString, int> RatingsAggregator::ratedCategoryCounts(const QJsonArray &ratingRows)
{
    QHash<QString, int> counts;
    for (const QJsonValue &value : ratingRows) {
        const std::optional<RatingRow> row = RatingRow::read(value);
        if (row && row->categoryName)
            ++counts[*row->categoryName];
    }
    return counts;
}

QList<RatedSample> RatingsAggregator::ratedSamples(const QJsonArray &ratingRows, const std::optional<QString> &category,
                                                   const QUrl &projectURL, const QDateTime &now)
{
    const std::optional<QString> wanted =
        category ? std::optional<QString>(SampleCategory::normalizedName(*category)) : std::nullopt;
    QList<RatedSample> samples;
    samples.reserve(ratingRows.size());
    for (const QJsonValue &row : ratingRows) {
        std::expected<std::optional<RatedSample>, DecodingError> rated = RatedSample::fromRatingRow(row, projectURL, now);
        if (!rated || !*rated)
            continue;
        if (wanted && SampleCategory::normalizedName((*rated)->categoryName) != *wanted)
            continue;
        samples.append(std::move(**rated));
    }
    return samples;
}
