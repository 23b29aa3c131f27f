#pragma once

#include "DecodingError.h"
#include "JudgmentPin.h"
#include "JudgmentPrompt.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QUuid>

#include <expected>
#include <optional>

// The answer to one prompt, with its evidence pins (at most 8, in the order placed). Its turn
// on the service carries the same id.
struct JudgmentAnswer
{
    QUuid id;
    JudgmentPrompt prompt = JudgmentPrompt::intent;
    QString text; // at most 6000 user-perceived characters
    QList<JudgmentPin> pins;
    QDateTime startedAt;
    std::optional<QDateTime> savedAt; // when last saved as a turn

    static std::expected<JudgmentAnswer, DecodingError> decode(const QJsonValue &json);
    QJsonObject toJson() const;

    friend bool operator==(const JudgmentAnswer &, const JudgmentAnswer &) = default;
};
