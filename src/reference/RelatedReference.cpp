#include "RelatedReference.h"

#include "JsonFields.h"

#include <QJsonObject>

ReferenceEntry RelatedReference::entry(const QString &origin) const
{
    ReferenceEntry entry;
    entry.id = id;
    entry.name = name;
    entry.screenshotPath = screenshotPath;
    entry.authorUsername = authorUsername;
    entry.authorDisplayName = authorDisplayName;
    entry.authorAvatarPath = authorAvatarPath;
    entry.motionVersion = ReferenceEntry::motionVersionOfPath(screenshotPath);
    entry.origin = origin;
    return entry;
}

std::expected<RelatedReference, DecodingError> RelatedReference::decode(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = value.toObject();
    RelatedReference related;
    JsonFields::StrictReader reader;
    reader.required(related.id, JsonFields::uuid(object.value(QLatin1String("id"))));
    reader.required(related.name, JsonFields::string(object.value(QLatin1String("name"))));
    reader.optional(related.screenshotPath, JsonFields::string(object.value(QLatin1String("screenshot_path"))));
    reader.optional(related.categoryName, JsonFields::string(object.value(QLatin1String("category_name"))));
    reader.optional(related.authorUsername, JsonFields::string(object.value(QLatin1String("author_username"))));
    reader.optional(related.authorDisplayName, JsonFields::string(object.value(QLatin1String("author_display_name"))));
    reader.optional(related.authorAvatarPath, JsonFields::string(object.value(QLatin1String("author_avatar_path"))));
    if (reader.error())
        return std::unexpected(*reader.error());
    return related;
}
