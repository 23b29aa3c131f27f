#include "CollectionItem.h"

#include "JsonFields.h"

using namespace JsonFields;

std::expected<CollectionItem, DecodingError> CollectionItem::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    const auto at = [&o](const char *key) { return o.value(QLatin1String(key)); };
    CollectionItem item;
    StrictReader r;
    r.required(item.id, uuid(at("id")));
    r.withDefault(item.position, integer(at("position")), qint64(0));
    r.required(item.collectionId, uuid(at("collection_id")));
    r.required(item.sampleId, uuid(at("sample_id")));
    r.optional(item.addedAt, isoDate(at("added_at")));
    r.optional(item.sample, record<SampleWithAuthor>(at("samples"), &SampleWithAuthor::decode));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    return item;
}

std::expected<QJsonObject, EncodingError> CollectionItem::encode() const
{
    ObjectWriter w;
    w.putUuid(QStringLiteral("id"), id);
    w.put(QStringLiteral("position"), position);
    w.putUuid(QStringLiteral("collection_id"), collectionId);
    w.putUuid(QStringLiteral("sample_id"), sampleId);
    w.putIsoDate(QStringLiteral("added_at"), addedAt);
    if (sample)
        w.putEncoded(QStringLiteral("samples"), sample->encode());
    return w.result();
}
