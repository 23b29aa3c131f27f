#pragma once

#include "JudgmentDraft.h"
#include "JudgmentFollowupQuestion.h"
#include "JudgmentSettings.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// The rows, updates and function bodies the judgment service sends, and the readings of the
// function replies. UUIDs go out in upper case, times as whole-second ISO 8601 UTC text.
namespace JudgmentRows {

// "vorla_interviews": the start row of a judgment (15 keys, status "in_progress").
QJsonObject interviewStart(const JudgmentDraft &draft, const QString &appVersion);
// "vorla_interviews": verdict, note, duration and status "processing".
QJsonObject verdictUpdate(const JudgmentDraft &draft, const QDateTime &now);
// "vorla_interview_turns": the answer at `index` (13 keys; no pins → "evidence_regions": null).
QJsonObject answerTurn(const JudgmentDraft &draft, int index, const QDateTime &now);
// A follow-up's turn (11 keys, plus "user_ended_at" once answered and "followup_model").
QJsonObject followupTurn(const JudgmentDraft &draft, const JudgmentFollowup &followup);
// The verdict's turn (10 keys), after the answers and follow-ups.
QJsonObject verdictTurn(const JudgmentDraft &draft);
// "profiles": the four switches the user writes ("interviews_enabled" is the backend's).
QJsonObject settingsUpdate(const JudgmentSettings &settings);

// "vorla-interview-followup" after the answer at `index`, with up to three earlier answers.
QJsonObject followupRequest(const JudgmentDraft &draft, int index);
// "vorla-interview-summarize".
QJsonObject summarizeRequest(const QUuid &judgmentID);

// The question of a follow-up reply: only when "should_followup" is true and the text is not
// blank. Absent, null or mistyped keys count as missing.
std::optional<JudgmentFollowupQuestion> followupQuestion(const QJsonValue &reply);
// Whether a summarize reply says there was nothing to summarise.
bool summaryWasEmpty(const QJsonValue &reply);

// The application version for rows, "unknown" when the build has none.
QString appVersion();

} // namespace JudgmentRows
