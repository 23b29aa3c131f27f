#include "ColorToken.h"

#include "JsonFields.h"

std::expected<ColorToken, DecodingError> ColorToken::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = json.toObject();
    ColorToken token;
    JsonFields::StrictReader reader;
    reader.required(token.hex, JsonFields::string(object.value(QLatin1String("hex"))));
    reader.required(token.role, JsonFields::string(object.value(QLatin1String("role"))));
    if (const std::optional<DecodingError> error = reader.error())
        return std::unexpected(*error);
    return token;
}

QJsonObject ColorToken::encode() const
{
    return {{QStringLiteral("hex"), hex}, {QStringLiteral("role"), role}};
}
