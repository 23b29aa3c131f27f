#include "DiscoverMotion.h"

#include "JsonFields.h"

std::expected<DiscoverMotion, DecodingError> DiscoverMotion::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::wrongType);
    const QJsonObject object = value.toObject();
    DiscoverMotion motion;
    JsonFields::StrictReader read;
    read.optional(motion.width, JsonFields::integer(object.value(QLatin1String("width"))));
    read.optional(motion.height, JsonFields::integer(object.value(QLatin1String("height"))));
    read.optional(motion.posterPath, JsonFields::string(object.value(QLatin1String("poster_url"))));
    read.optional(motion.playbackPath, JsonFields::string(object.value(QLatin1String("playback_url"))));
    read.optional(motion.version, JsonFields::string(object.value(QLatin1String("version"))));
    read.optional(motion.durationMs, JsonFields::integer(object.value(QLatin1String("duration_ms"))));
    if (read.error())
        return std::unexpected(*read.error());
    return motion;
}
