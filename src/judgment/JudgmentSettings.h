#pragma once

#include "DecodingError.h"

#include <QJsonValue>

#include <expected>

// The account's design-judgment switches, read from its "profiles" row. A switch that is
// missing or null counts as off.
struct JudgmentSettings
{
    bool interviewsEnabled = false;
    bool interviewsSaveArchive = false;
    bool interviewsAllowTraining = false;
    bool interviewsMcpSummaries = false;
    bool interviewsMcpTranscripts = false;

    static std::expected<JudgmentSettings, DecodingError> decode(const QJsonValue &json);
    friend bool operator==(const JudgmentSettings &, const JudgmentSettings &) = default;
};
