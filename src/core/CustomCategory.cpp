#include "CustomCategory.h"

#include "DateCoding.h"
#include "JsonFields.h"
#include "UuidText.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace JsonFields;

std::expected<CustomCategory, DecodingError> CustomCategory::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    CustomCategory category;
    StrictReader r;
    double seconds = 0;
    r.required(category.id, uuid(o.value(QLatin1String("id"))));
    r.required(category.name, string(o.value(QLatin1String("name"))));
    r.required(category.icon, string(o.value(QLatin1String("icon"))));
    r.required(seconds, number(o.value(QLatin1String("createdAt"))));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    const std::optional<QDateTime> createdAt = DateCoding::fromReferenceSeconds(seconds);
    if (!createdAt)
        return std::unexpected(DecodingError::invalidValue);
    category.createdAt = *createdAt;
    return category;
}

std::expected<QJsonObject, EncodingError> CustomCategory::encode() const
{
    ObjectWriter w;
    w.putUuid(QStringLiteral("id"), id);
    w.put(QStringLiteral("name"), name);
    w.put(QStringLiteral("icon"), icon);
    w.put(QStringLiteral("createdAt"), DateCoding::toReferenceSeconds(createdAt));
    return w.result();
}

std::expected<QList<CustomCategory>, DecodingError> CustomCategory::decodeList(const QByteArray &json)
{
    const std::optional<QJsonValue> value = parse(json);
    if (!value)
        return std::unexpected(DecodingError::notJson);
    if (!value->isArray())
        return std::unexpected(DecodingError::wrongType);
    Field<QList<CustomCategory>> read = list<CustomCategory>(*value, &CustomCategory::decode);
    if (!read)
        return std::unexpected(read.error());
    return **read;
}

std::expected<QByteArray, EncodingError> CustomCategory::encodeList(const QList<CustomCategory> &categories)
{
    QJsonArray array;
    for (const CustomCategory &category : categories) {
        const std::expected<QJsonObject, EncodingError> encoded = category.encode();
        if (!encoded)
            return std::unexpected(encoded.error());
        array.append(*encoded);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}
