#include "JudgmentFollowup.h"

#include "JsonFields.h"
#include "JudgmentJson.h"

#include <limits>

std::expected<JudgmentFollowup, DecodingError> JudgmentFollowup::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = json.toObject();
    JsonFields::StrictReader read;
    JudgmentFollowup followup;
    QString after;
    qint64 turnIndex = 0;
    read.required(followup.id, JsonFields::uuid(object.value(QLatin1String("id"))));
    read.required(after, JsonFields::string(object.value(QLatin1String("after"))));
    read.required(followup.question, JsonFields::string(object.value(QLatin1String("question"))));
    read.required(followup.answer, JsonFields::string(object.value(QLatin1String("answer"))));
    read.required(turnIndex, JsonFields::integer(object.value(QLatin1String("turnIndex"))));
    read.optional(followup.model, JsonFields::string(object.value(QLatin1String("model"))));
    read.required(followup.askedAt, JudgmentJson::date(object.value(QLatin1String("askedAt"))));
    read.optional(followup.answeredAt, JudgmentJson::date(object.value(QLatin1String("answeredAt"))));
    if (read.error())
        return std::unexpected(*read.error());
    const std::optional<JudgmentPrompt> prompt = JudgmentPrompts::fromRawValue(after);
    if (!prompt || turnIndex < std::numeric_limits<int>::min() || turnIndex > std::numeric_limits<int>::max())
        return std::unexpected(DecodingError::invalidValue);
    followup.after = *prompt;
    followup.turnIndex = int(turnIndex);
    return followup;
}

QJsonObject JudgmentFollowup::toJson() const
{
    QJsonObject object{{QStringLiteral("id"), JudgmentJson::uuid(id)},
                       {QStringLiteral("after"), JudgmentPrompts::rawValue(after)},
                       {QStringLiteral("question"), question},
                       {QStringLiteral("answer"), answer},
                       {QStringLiteral("turnIndex"), turnIndex},
                       {QStringLiteral("askedAt"), JudgmentJson::date(askedAt)}};
    if (model)
        object.insert(QStringLiteral("model"), *model);
    if (answeredAt)
        object.insert(QStringLiteral("answeredAt"), JudgmentJson::date(*answeredAt));
    return object;
}
