#include "JudgmentSavedTurn.h"

#include "JsonFields.h"

#include <limits>

std::expected<JudgmentSavedTurn, DecodingError> JudgmentSavedTurn::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject row = json.toObject();
    const auto value = [&row](const char *key) { return row.value(QLatin1String(key)); };
    JsonFields::StrictReader read;
    JudgmentSavedTurn turn;
    qint64 turnIndex = 0;
    read.required(turn.id, JsonFields::uuid(value("id")));
    read.required(turn.interviewID, JsonFields::uuid(value("interview_id")));
    read.required(turn.userID, JsonFields::uuid(value("user_id")));
    read.required(turnIndex, JsonFields::integer(value("turn_index")));
    read.required(turn.turnRole, JsonFields::string(value("turn_role")));
    read.required(turn.aiPromptText, JsonFields::string(value("ai_prompt_text")));
    read.required(turn.userText, JsonFields::string(value("user_text")));
    read.optional(turn.evidenceRegions, JsonFields::list<JudgmentPin>(value("evidence_regions"), JudgmentPin::decode));
    if (read.error())
        return std::unexpected(*read.error());
    if (turnIndex < 0 || turnIndex > std::numeric_limits<int>::max())
        return std::unexpected(DecodingError::invalidValue);
    turn.turnIndex = int(turnIndex);
    return turn;
}
