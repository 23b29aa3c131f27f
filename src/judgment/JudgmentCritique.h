#pragma once

#include "DecodingError.h"

#include <QJsonValue>
#include <QString>

#include <expected>
#include <optional>

// The structured critique the summary writes on a completed judgment.
struct JudgmentCritique
{
    std::optional<QString> whatWorked;
    std::optional<QString> whatToChange;
    std::optional<QString> whatToProtect;

    // True when every part is missing or empty (nothing is trimmed).
    bool isEmpty() const;

    static std::expected<JudgmentCritique, DecodingError> decode(const QJsonValue &json);
    friend bool operator==(const JudgmentCritique &, const JudgmentCritique &) = default;
};
