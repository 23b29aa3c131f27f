#include "SavedSampleRow.h"

#include "JsonFields.h"
#include "SampleWithAuthor.h"
#include "StorageURL.h"

using namespace JsonFields;

namespace SavedSampleRow {

QString selectColumns()
{
    return QStringLiteral(
        "id, sample_id, created_at, "
        "samples(id, user_id, name, category_name, platform, platform_confidence, tokens_data, note, tags_raw, "
        "project_id, is_favorite, is_archived, is_public, screenshot_path, color_hexes, created_at, updated_at, "
        "profiles(username, display_name, avatar_path))");
}

namespace {

void readOwner(SavedSample &save, const QJsonValue &profile)
{
    if (!profile.isObject())
        return;
    const QJsonObject o = profile.toObject();
    save.ownerUsername = tolerant(string(o.value(QLatin1String("username"))));
    save.ownerDisplayName = tolerant(string(o.value(QLatin1String("display_name"))));
    save.ownerAvatarPath = tolerant(string(o.value(QLatin1String("avatar_path"))));
}

std::optional<DesignTokens> tokensOf(const std::optional<JSONDocument> &payload)
{
    if (!payload || !payload->data)
        return std::nullopt;
    std::expected<DesignTokens, DecodingError> tokens = DesignTokens::fromJson(*payload->data);
    if (!tokens)
        return std::nullopt;
    return std::move(*tokens);
}

} // namespace

std::expected<std::optional<SavedSample>, DecodingError> decode(const QJsonValue &json, const QUrl &projectURL)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    SavedSample save;
    StrictReader r;
    r.required(save.saveID, uuid(o.value(QLatin1String("id"))));
    r.required(save.sampleID, uuid(o.value(QLatin1String("sample_id"))));
    r.required(save.savedAt, isoDate(o.value(QLatin1String("created_at"))));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);

    const QJsonValue embedded = o.value(QLatin1String("samples"));
    if (embedded.isUndefined() || embedded.isNull())
        return std::optional<SavedSample>();
    const std::expected<SampleWithAuthor, DecodingError> design = SampleWithAuthor::decode(embedded);
    if (!design)
        return std::unexpected(design.error());
    const QJsonObject designObject = embedded.toObject();

    save.name = design->name.value_or(QStringLiteral("Untitled"));
    save.categoryName = design->category.value_or(QStringLiteral("Other"));
    save.platform = design->platform;
    save.screenshotPath = design->screenshotPath;
    save.screenshotURL = StorageURL::publicURL(QStringLiteral("screenshots"), design->screenshotPath, projectURL);
    save.colorsHex = tolerant(strings(designObject.value(QLatin1String("color_hexes")))).value_or(QStringList());
    save.tokens = tokensOf(design->tokensPayload);
    save.tags = design->tagsRaw ? SampleText::splitTags(*design->tagsRaw) : QStringList();
    save.note = design->note;
    readOwner(save, designObject.value(QLatin1String("profiles")));
    return std::optional<SavedSample>(std::move(save));
}

} // namespace SavedSampleRow
