#pragma once

#include "DecodingError.h"

#include <QJsonObject>

#include <expected>

// The account's data choices, copied into a judgment when it starts (and sent as the
// interview's "consent_snapshot"): later changes of the settings do not reach it.
struct JudgmentConsent
{
    bool allowTraining = false;
    bool saveArchive = false;
    bool mcpSummaries = false;
    bool mcpTranscripts = false;

    // All four keys are required.
    static std::expected<JudgmentConsent, DecodingError> decode(const QJsonValue &json);
    // {"allow_training", "save_archive", "mcp_summaries", "mcp_transcripts"}
    QJsonObject toJson() const;

    friend bool operator==(const JudgmentConsent &, const JudgmentConsent &) = default;
};
