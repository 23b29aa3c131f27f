#include "RemoteSampleRow.h"

#include "Clock.h"
#include "JSONDocument.h"
#include "JsonFields.h"
#include "SampleCategory.h"

using namespace JsonFields;

namespace {

QStringList paletteHexes(const DesignTokens &tokens)
{
    QStringList hexes;
    hexes.reserve(tokens.colors.size());
    for (const ColorToken &color : tokens.colors)
        hexes.append(color.hex);
    return hexes;
}

std::optional<QByteArray> tokenBytes(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return JSONDocument::decode(value).data;
}

} // namespace

namespace RemoteSampleTags {

std::optional<QString> normalized(const std::optional<QString> &tagsRaw)
{
    if (!tagsRaw)
        return std::nullopt;
    const QStringList pieces = SampleText::splitTags(*tagsRaw);
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces.join(QLatin1String(", "));
}

} // namespace RemoteSampleTags

QString RemoteSampleRow::selectColumns()
{
    return QStringLiteral("id, user_id, name, category_name, platform, platform_confidence, tokens_data, note, "
                          "tags_raw, project_id, is_favorite, is_archived, is_public, screenshot_path, "
                          "color_hexes, created_at, updated_at");
}

RemoteSampleRow::RemoteSampleRow(const Sample &sample, const QUuid &ownerId,
                                 const std::optional<QString> &screenshotPath)
    : id(sample.id)
    , userId(ownerId)
    , name(sample.name)
    , categoryName(sample.categoryName)
    , platform(sample.platform)
    , platformConfidence(sample.platformConfidence)
    , tokensData(sample.tokensData)
    , note(sample.note)
    , tagsRaw(sample.tagsRaw)
    , projectId(sample.projectID)
    , isFavorite(sample.isFavorite)
    , isArchived(sample.isArchived)
    , isPublic(sample.isPublic)
    , screenshotPath(screenshotPath ? screenshotPath : sample.screenshotPath)
    , createdAt(sample.createdAt)
    , updatedAt(sample.updatedAt)
{
    const QStringList hexes = paletteHexes(sample.tokens());
    if (!hexes.isEmpty())
        colorHexes = hexes;
}

Sample RemoteSampleRow::toSample(const Clock *clock) const
{
    return toSample((clock ? clock : Clock::system())->now());
}

Sample RemoteSampleRow::toSample(const QDateTime &now) const
{
    return toSample(tokensData ? DesignTokens::fromJsonOrEmpty(*tokensData) : DesignTokens::empty(), now);
}

Sample RemoteSampleRow::toSample(const DesignTokens &tokens, const QDateTime &now) const
{
    Sample sample;
    sample.id = id;
    sample.name = name;
    sample.categoryName = SampleCategory::normalizedName(categoryName);
    sample.platform = platform ? platform : tokens.suggestedPlatform;
    sample.platformConfidence = platformConfidence ? platformConfidence : tokens.platformConfidence;
    sample.screenshotPath = screenshotPath;
    sample.note = note;
    sample.projectID = projectId;
    sample.tokensData = tokens.toJson().value_or(QByteArray());
    sample.createdAt = createdAt.value_or(now);
    sample.updatedAt = updatedAt.value_or(now);
    sample.isFavorite = isFavorite;
    sample.isArchived = isArchived;
    sample.isPublic = isPublic;
    sample.tagsRaw = RemoteSampleTags::normalized(tagsRaw);
    return sample;
}

std::expected<RemoteSampleRow, DecodingError> RemoteSampleRow::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    std::expected<RemoteSampleRow, DecodingError> row = decodeColumns(o);
    if (row)
        row->tokensData = tokenBytes(o.value(QLatin1String("tokens_data")));
    return row;
}

std::expected<Sample, DecodingError> RemoteSampleRow::decodeSample(const QJsonValue &json, const QDateTime &now)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    const std::expected<RemoteSampleRow, DecodingError> row = decodeColumns(o);
    if (!row)
        return std::unexpected(row.error());
    // An inline object reads the same as its compact text would; text columns (JSON or
    // base64 of JSON) go the long way.
    const QJsonValue tokens = o.value(QLatin1String("tokens_data"));
    if (!tokens.isObject()) {
        const std::optional<QByteArray> text = tokenBytes(tokens);
        return row->toSample(text ? DesignTokens::fromJsonOrEmpty(*text) : DesignTokens::empty(), now);
    }
    const std::expected<DesignTokens, DecodingError> decoded = DesignTokens::decode(tokens);
    return row->toSample(decoded ? *decoded : DesignTokens::empty(), now);
}

std::expected<RemoteSampleRow, DecodingError> RemoteSampleRow::decodeColumns(const QJsonObject &o)
{
    RemoteSampleRow row;
    StrictReader r;
    r.required(row.id, uuid(o.value(QLatin1String("id"))));
    r.required(row.userId, uuid(o.value(QLatin1String("user_id"))));
    r.required(row.name, string(o.value(QLatin1String("name"))));
    r.required(row.categoryName, string(o.value(QLatin1String("category_name"))));
    r.optional(row.platform, string(o.value(QLatin1String("platform"))));
    r.optional(row.platformConfidence, number(o.value(QLatin1String("platform_confidence"))));
    r.optional(row.note, string(o.value(QLatin1String("note"))));
    r.optional(row.tagsRaw, string(o.value(QLatin1String("tags_raw"))));
    r.optional(row.projectId, uuid(o.value(QLatin1String("project_id"))));
    r.withDefault(row.isFavorite, boolean(o.value(QLatin1String("is_favorite"))), false);
    r.withDefault(row.isArchived, boolean(o.value(QLatin1String("is_archived"))), false);
    r.withDefault(row.isPublic, boolean(o.value(QLatin1String("is_public"))), false);
    r.optional(row.screenshotPath, string(o.value(QLatin1String("screenshot_path"))));
    r.optional(row.createdAt, isoDate(o.value(QLatin1String("created_at"))));
    r.optional(row.updatedAt, isoDate(o.value(QLatin1String("updated_at"))));
    r.optional(row.colorHexes, strings(o.value(QLatin1String("color_hexes"))));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    return row;
}

std::expected<QJsonObject, EncodingError> RemoteSampleRow::encode() const
{
    ObjectWriter w;
    w.putUuid(QStringLiteral("id"), id);
    w.putUuid(QStringLiteral("user_id"), userId);
    w.put(QStringLiteral("name"), name);
    w.put(QStringLiteral("category_name"), categoryName);
    w.put(QStringLiteral("platform"), platform);
    w.put(QStringLiteral("platform_confidence"), platformConfidence);
    if (tokensData) {
        // Only a JSON object goes out; other content is left out rather than failing the row.
        const std::optional<QJsonValue> tokens = parse(*tokensData);
        if (tokens && tokens->isObject())
            w.put(QStringLiteral("tokens_data"), *tokens);
    }
    w.put(QStringLiteral("note"), note);
    w.put(QStringLiteral("tags_raw"), tagsRaw);
    w.putUuid(QStringLiteral("project_id"), projectId);
    w.put(QStringLiteral("is_favorite"), isFavorite);
    w.put(QStringLiteral("is_archived"), isArchived);
    w.put(QStringLiteral("is_public"), isPublic);
    w.put(QStringLiteral("screenshot_path"), screenshotPath);
    w.putIsoDate(QStringLiteral("created_at"), createdAt);
    w.putIsoDate(QStringLiteral("updated_at"), updatedAt);
    w.put(QStringLiteral("color_hexes"), colorHexes);
    return w.result();
}
