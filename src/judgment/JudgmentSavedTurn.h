#pragma once

#include "DecodingError.h"
#include "JudgmentPin.h"

#include <QJsonValue>
#include <QList>
#include <QUuid>

#include <expected>
#include <optional>

// One turn row of "vorla_interview_turns" as read (and as every turn write returns it).
struct JudgmentSavedTurn
{
    static inline const QString columns =
        QStringLiteral("id,interview_id,user_id,turn_index,turn_role,ai_prompt_text,user_text,evidence_regions");

    QUuid id;
    QUuid interviewID;
    QUuid userID;
    int turnIndex = 0;
    QString turnRole;
    QString aiPromptText;
    QString userText;
    std::optional<QList<JudgmentPin>> evidenceRegions; // none when the turn has no pins

    static std::expected<JudgmentSavedTurn, DecodingError> decode(const QJsonValue &json);
    friend bool operator==(const JudgmentSavedTurn &, const JudgmentSavedTurn &) = default;
};
