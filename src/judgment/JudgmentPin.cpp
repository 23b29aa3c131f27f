#include "JudgmentPin.h"

#include "JsonFields.h"
#include "JudgmentJson.h"

#include <cmath>

double JudgmentPin::clamped(double coordinate)
{
    if (!std::isfinite(coordinate) || coordinate < 0)
        return 0;
    if (coordinate >= 1)
        return 1;
    return coordinate;
}

JudgmentPin JudgmentPin::make(double x, double y)
{
    return {QUuid::createUuid(), clamped(x), clamped(y)};
}

std::expected<JudgmentPin, DecodingError> JudgmentPin::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = json.toObject();
    JsonFields::StrictReader read;
    std::optional<QUuid> id;
    double x = 0;
    double y = 0;
    read.optional(id, JsonFields::uuid(object.value(QLatin1String("id"))));
    read.required(x, JsonFields::number(object.value(QLatin1String("x"))));
    read.required(y, JsonFields::number(object.value(QLatin1String("y"))));
    if (read.error())
        return std::unexpected(*read.error());
    JudgmentPin pin = make(x, y);
    if (id)
        pin.id = *id;
    return pin;
}

QJsonObject JudgmentPin::toJson() const
{
    return {{QStringLiteral("id"), JudgmentJson::uuid(id)}, {QStringLiteral("x"), x}, {QStringLiteral("y"), y}};
}
