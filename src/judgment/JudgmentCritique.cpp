#include "JudgmentCritique.h"

#include "JsonFields.h"

bool JudgmentCritique::isEmpty() const
{
    const auto blank = [](const std::optional<QString> &part) { return !part || part->isEmpty(); };
    return blank(whatWorked) && blank(whatToChange) && blank(whatToProtect);
}

std::expected<JudgmentCritique, DecodingError> JudgmentCritique::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = json.toObject();
    JsonFields::StrictReader read;
    JudgmentCritique critique;
    read.optional(critique.whatWorked, JsonFields::string(object.value(QLatin1String("what_worked"))));
    read.optional(critique.whatToChange, JsonFields::string(object.value(QLatin1String("what_to_change"))));
    read.optional(critique.whatToProtect, JsonFields::string(object.value(QLatin1String("what_to_protect"))));
    if (read.error())
        return std::unexpected(*read.error());
    return critique;
}
