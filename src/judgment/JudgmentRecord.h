#pragma once

#include "DecodingError.h"
#include "JudgmentConsent.h"
#include "JudgmentCritique.h"
#include "JudgmentSampleRow.h"
#include "JudgmentVerdict.h"

#include <QDateTime>
#include <QJsonValue>
#include <QStringList>
#include <QUuid>

#include <expected>
#include <optional>

// One interview row of "vorla_interviews" as read, with its design embedded under "sample".
// The summary fields are filled in by the backend once the status is "completed".
struct JudgmentRecord
{
    QUuid id;
    QUuid userID;
    std::optional<QUuid> sampleID;
    QString status; // "in_progress", "processing", "completed", "failed", "skipped"
    QDateTime startedAt;
    std::optional<QDateTime> completedAt;
    std::optional<QString> summaryText;
    std::optional<QString> judgmentInsight;
    std::optional<JudgmentVerdict> verdict;
    std::optional<QString> verdictNote;
    std::optional<QString> coachingLine;
    std::optional<QStringList> critiqueTags;
    std::optional<JudgmentCritique> structuredCritique;
    QString clientPlatform;
    std::optional<JudgmentConsent> consentSnapshot;
    std::optional<JudgmentSampleRow> sample;

    bool isCompleted() const { return status == QLatin1String("completed"); }

    // A wrong type or an unknown verdict fails the row.
    static std::expected<JudgmentRecord, DecodingError> decode(const QJsonValue &json);
    friend bool operator==(const JudgmentRecord &, const JudgmentRecord &) = default;
};
