#pragma once

#include "DecodingError.h"
#include "JudgmentPrompt.h"

#include <QDateTime>
#include <QJsonObject>
#include <QUuid>

#include <expected>
#include <optional>

// A follow-up question of the service's AI after an answer, and the user's reply.
struct JudgmentFollowup
{
    QUuid id;
    JudgmentPrompt after = JudgmentPrompt::intent; // the prompt whose answer led to it
    QString question;
    QString answer; // at most 6000 user-perceived characters
    int turnIndex = 4; // 4 for the first follow-up of a judgment, 5 for the second
    std::optional<QString> model;
    QDateTime askedAt;
    std::optional<QDateTime> answeredAt;

    static std::expected<JudgmentFollowup, DecodingError> decode(const QJsonValue &json);
    QJsonObject toJson() const;

    friend bool operator==(const JudgmentFollowup &, const JudgmentFollowup &) = default;
};
