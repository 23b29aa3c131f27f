#include "TokenMeasurement.h"

#include "JsonFields.h"

std::expected<TokenMeasurement, DecodingError> TokenMeasurement::decode(const QJsonValue &value)
{
    const JsonFields::Field<QString> read = JsonFields::measurement(value);
    if (!read)
        return std::unexpected(read.error());
    if (!*read)
        return std::unexpected(DecodingError::wrongType);
    return TokenMeasurement{**read};
}
