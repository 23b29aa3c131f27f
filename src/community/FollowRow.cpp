#include "FollowRow.h"

#include "JsonFields.h"

#include <QJsonObject>

std::expected<QUuid, DecodingError> FollowRow::followingID(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    QUuid id;
    JsonFields::StrictReader read;
    read.required(id, JsonFields::uuid(value.toObject().value(QLatin1String("following_id"))));
    if (read.error())
        return std::unexpected(*read.error());
    return id;
}
