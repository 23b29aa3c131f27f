#include "AntiSlopRow.h"

#include "JsonFields.h"

std::optional<AntiSlopRow> AntiSlopRow::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const JsonFields::Field<bool> value = JsonFields::boolean(json.toObject().value(QLatin1String("include_anti_slop")));
    if (!value)
        return std::nullopt;
    return AntiSlopRow{*value};
}
