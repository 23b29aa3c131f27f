// The JSON form of a judgment draft (the draft file).
#include "JudgmentDraft.h"

#include "JsonFields.h"
#include "JudgmentJson.h"

#include <QJsonArray>

#include <limits>

namespace {

QLatin1String key(const char *name)
{
    return QLatin1String(name);
}

} // namespace

std::expected<JudgmentDraft, DecodingError> JudgmentDraft::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = json.toObject();
    JsonFields::StrictReader read;
    JudgmentDraft draft;
    qint64 step = 0;
    std::optional<QString> verdict;
    read.required(draft.id, JsonFields::uuid(object.value(key("id"))));
    read.required(draft.userID, JsonFields::uuid(object.value(key("userID"))));
    read.required(draft.design, JsonFields::record<JudgmentDesign>(object.value(key("design")), JudgmentDesign::decode));
    read.required(draft.consent, JsonFields::record<JudgmentConsent>(object.value(key("consent")), JudgmentConsent::decode));
    read.required(draft.source, JsonFields::string(object.value(key("source"))));
    read.required(draft.createdAt, JudgmentJson::date(object.value(key("createdAt"))));
    read.required(draft.updatedAt, JudgmentJson::date(object.value(key("updatedAt"))));
    read.required(step, JsonFields::integer(object.value(key("step"))));
    read.required(draft.answers, JsonFields::list<JudgmentAnswer>(object.value(key("answers")), JudgmentAnswer::decode));
    read.optional(verdict, JsonFields::string(object.value(key("verdict"))));
    read.required(draft.verdictNote, JsonFields::string(object.value(key("verdictNote"))));
    read.required(draft.verdictTurnID, JsonFields::uuid(object.value(key("verdictTurnID"))));
    read.optional(draft.submittedAt, JudgmentJson::date(object.value(key("submittedAt"))));
    read.optional(draft.followups,
                  JsonFields::list<JudgmentFollowup>(object.value(key("followups")), JudgmentFollowup::decode));
    read.optional(draft.pendingFollowupID, JsonFields::uuid(object.value(key("pendingFollowupID"))));
    if (read.error())
        return std::unexpected(*read.error());
    if (step < std::numeric_limits<int>::min() || step > std::numeric_limits<int>::max())
        return std::unexpected(DecodingError::invalidValue);
    draft.step = int(step);
    if (verdict) {
        draft.verdict = JudgmentVerdicts::fromRawValue(*verdict);
        if (!draft.verdict)
            return std::unexpected(DecodingError::invalidValue);
    }
    return draft;
}

QJsonObject JudgmentDraft::toJson() const
{
    QJsonArray answerArray;
    for (const JudgmentAnswer &answer : answers)
        answerArray.append(answer.toJson());
    QJsonObject object{{QStringLiteral("id"), JudgmentJson::uuid(id)},
                       {QStringLiteral("userID"), JudgmentJson::uuid(userID)},
                       {QStringLiteral("design"), design.toJson()},
                       {QStringLiteral("consent"), consent.toJson()},
                       {QStringLiteral("source"), source},
                       {QStringLiteral("createdAt"), JudgmentJson::date(createdAt)},
                       {QStringLiteral("updatedAt"), JudgmentJson::date(updatedAt)},
                       {QStringLiteral("step"), step},
                       {QStringLiteral("answers"), answerArray},
                       {QStringLiteral("verdictNote"), verdictNote},
                       {QStringLiteral("verdictTurnID"), JudgmentJson::uuid(verdictTurnID)}};
    if (verdict)
        object.insert(QStringLiteral("verdict"), JudgmentVerdicts::rawValue(*verdict));
    if (submittedAt)
        object.insert(QStringLiteral("submittedAt"), JudgmentJson::date(*submittedAt));
    if (followups) {
        QJsonArray followupArray;
        for (const JudgmentFollowup &followup : *followups)
            followupArray.append(followup.toJson());
        object.insert(QStringLiteral("followups"), followupArray);
    }
    if (pendingFollowupID)
        object.insert(QStringLiteral("pendingFollowupID"), JudgmentJson::uuid(*pendingFollowupID));
    return object;
}
