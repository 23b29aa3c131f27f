#include "JudgmentAnswer.h"

#include "JsonFields.h"
#include "JudgmentJson.h"

#include <QJsonArray>

std::expected<JudgmentAnswer, DecodingError> JudgmentAnswer::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = json.toObject();
    JsonFields::StrictReader read;
    JudgmentAnswer answer;
    QString prompt;
    read.required(answer.id, JsonFields::uuid(object.value(QLatin1String("id"))));
    read.required(prompt, JsonFields::string(object.value(QLatin1String("prompt"))));
    read.required(answer.text, JsonFields::string(object.value(QLatin1String("text"))));
    read.required(answer.pins, JsonFields::list<JudgmentPin>(object.value(QLatin1String("pins")), JudgmentPin::decode));
    read.required(answer.startedAt, JudgmentJson::date(object.value(QLatin1String("startedAt"))));
    read.optional(answer.savedAt, JudgmentJson::date(object.value(QLatin1String("savedAt"))));
    if (read.error())
        return std::unexpected(*read.error());
    const std::optional<JudgmentPrompt> known = JudgmentPrompts::fromRawValue(prompt);
    if (!known)
        return std::unexpected(DecodingError::invalidValue);
    answer.prompt = *known;
    return answer;
}

QJsonObject JudgmentAnswer::toJson() const
{
    QJsonArray pinArray;
    for (const JudgmentPin &pin : pins)
        pinArray.append(pin.toJson());
    QJsonObject object{{QStringLiteral("id"), JudgmentJson::uuid(id)},
                       {QStringLiteral("prompt"), JudgmentPrompts::rawValue(prompt)},
                       {QStringLiteral("text"), text},
                       {QStringLiteral("pins"), pinArray},
                       {QStringLiteral("startedAt"), JudgmentJson::date(startedAt)}};
    if (savedAt)
        object.insert(QStringLiteral("savedAt"), JudgmentJson::date(*savedAt));
    return object;
}
