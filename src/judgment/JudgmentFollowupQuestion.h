#pragma once

#include <QString>

#include <optional>

// A question the follow-up function asked for, trimmed, with the model that wrote it.
struct JudgmentFollowupQuestion
{
    QString question;
    std::optional<QString> model;

    friend bool operator==(const JudgmentFollowupQuestion &, const JudgmentFollowupQuestion &) = default;
};
