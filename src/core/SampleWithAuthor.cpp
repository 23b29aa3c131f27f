#include "SampleWithAuthor.h"

#include "Clock.h"
#include "JsonFields.h"

using namespace JsonFields;

namespace {

Field<JSONDocument> document(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::optional<JSONDocument>();
    return JSONDocument::decode(value);
}

} // namespace

std::expected<SampleWithAuthor, DecodingError> SampleWithAuthor::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    const auto at = [&o](const char *key) { return o.value(QLatin1String(key)); };
    SampleWithAuthor row;
    StrictReader r;
    r.required(row.id, uuid(at("id")));
    r.optional(row.name, string(at("name")));
    r.optional(row.note, string(at("note")));
    r.optional(row.userId, uuid(at("user_id")));
    r.optional(row.screenshotPath, string(at("screenshot_path")));
    r.optional(row.category, string(at("category_name")));
    r.optional(row.platform, string(at("platform")));
    r.optional(row.platformConfidence, number(at("platform_confidence")));
    r.optional(row.tagsRaw, string(at("tags_raw")));
    r.optional(row.tokensPayload, document(at("tokens_data")));
    r.required(row.isPublic, boolean(at("is_public")));
    r.optional(row.createdAt, isoDate(at("created_at")));
    r.optional(row.updatedAt, isoDate(at("updated_at")));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    return row;
}

std::expected<QJsonObject, EncodingError> SampleWithAuthor::encode() const
{
    ObjectWriter w;
    w.putUuid(QStringLiteral("id"), id);
    w.put(QStringLiteral("name"), name);
    w.put(QStringLiteral("note"), note);
    w.putUuid(QStringLiteral("user_id"), userId);
    w.put(QStringLiteral("screenshot_path"), screenshotPath);
    w.put(QStringLiteral("category_name"), category);
    w.put(QStringLiteral("platform"), platform);
    w.put(QStringLiteral("platform_confidence"), platformConfidence);
    w.put(QStringLiteral("tags_raw"), tagsRaw);
    if (tokensPayload)
        w.putEncoded(QStringLiteral("tokens_data"), tokensPayload->encode());
    w.put(QStringLiteral("is_public"), isPublic);
    w.putIsoDate(QStringLiteral("created_at"), createdAt);
    w.putIsoDate(QStringLiteral("updated_at"), updatedAt);
    return w.result();
}

Sample SampleWithAuthor::toSample(const Clock *clock) const
{
    if (!clock)
        clock = Clock::system();
    const DesignTokens tokens = tokensPayload && tokensPayload->data
                                    ? DesignTokens::fromJsonOrEmpty(*tokensPayload->data)
                                    : DesignTokens::empty();
    Sample sample;
    sample.id = id;
    const QString trimmedName = name.value_or(QString()).trimmed();
    sample.name = trimmedName.isEmpty() ? QStringLiteral("Untitled") : trimmedName;
    sample.categoryName = category.value_or(QStringLiteral("Other"));

    QStringList tags = tagsRaw ? SampleText::splitTags(*tagsRaw) : QStringList();
    tags.removeAll(QString());
    if (!tags.isEmpty())
        sample.tagsRaw = tags.join(QLatin1String(", "));

    sample.platform = platform ? platform : tokens.suggestedPlatform;
    sample.platformConfidence = platformConfidence ? platformConfidence : tokens.platformConfidence;
    sample.createdAt = createdAt.value_or(clock->now());
    sample.updatedAt = updatedAt ? *updatedAt : createdAt ? *createdAt : clock->now();
    sample.tokensData = tokens.toJson().value_or(QByteArray());
    sample.screenshotPath = screenshotPath;
    sample.isPublic = isPublic;
    sample.note = note;
    return sample;
}
