#include "Collection.h"

#include "JsonFields.h"

using namespace JsonFields;

std::expected<CollectionCoverSample, DecodingError> CollectionCoverSample::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    CollectionCoverSample cover;
    StrictReader r;
    r.required(cover.id, uuid(o.value(QLatin1String("id"))));
    r.optional(cover.name, string(o.value(QLatin1String("name"))));
    r.optional(cover.screenshotPath, string(o.value(QLatin1String("screenshot_path"))));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    return cover;
}

QJsonObject CollectionCoverSample::encode() const
{
    ObjectWriter w;
    w.putUuid(QStringLiteral("id"), id);
    w.put(QStringLiteral("name"), name);
    w.put(QStringLiteral("screenshot_path"), screenshotPath);
    return *w.result();
}

std::expected<Collection, DecodingError> Collection::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    const auto at = [&o](const char *key) { return o.value(QLatin1String(key)); };
    Collection c;
    StrictReader r;
    r.required(c.id, uuid(at("id")));
    r.required(c.userId, uuid(at("user_id")));
    r.required(c.name, string(at("name")));
    r.optional(c.slug, string(at("slug")));
    r.optional(c.description, string(at("description")));
    r.optional(c.coverSampleId, uuid(at("cover_sample_id")));
    r.withDefault(c.isPublic, boolean(at("is_public")), false);
    r.withDefault(c.viewCount, integer(at("view_count")), qint64(0));
    r.withDefault(c.itemCount, integer(at("item_count")), qint64(0));
    r.withDefault(c.savesCount, integer(at("saves_count")), qint64(0));
    r.optional(c.createdAt, isoDate(at("created_at")));
    r.optional(c.updatedAt, isoDate(at("updated_at")));
    r.optional(c.lastActivityAt, isoDate(at("last_activity_at")));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    c.coverSample = tolerant(record<CollectionCoverSample>(at("cover_sample"), &CollectionCoverSample::decode));
    return c;
}

QJsonObject Collection::encode() const
{
    ObjectWriter w;
    w.putUuid(QStringLiteral("id"), id);
    w.put(QStringLiteral("name"), name);
    w.put(QStringLiteral("slug"), slug);
    w.put(QStringLiteral("description"), description);
    w.putUuid(QStringLiteral("user_id"), userId);
    w.putUuid(QStringLiteral("cover_sample_id"), coverSampleId);
    w.put(QStringLiteral("is_public"), isPublic);
    w.put(QStringLiteral("view_count"), viewCount);
    w.put(QStringLiteral("item_count"), itemCount);
    w.put(QStringLiteral("saves_count"), savesCount);
    w.putIsoDate(QStringLiteral("created_at"), createdAt);
    w.putIsoDate(QStringLiteral("updated_at"), updatedAt);
    w.putIsoDate(QStringLiteral("last_activity_at"), lastActivityAt);
    if (coverSample)
        w.put(QStringLiteral("cover_sample"), QJsonValue(coverSample->encode()));
    return *w.result();
}
