#pragma once

#include "DecodingError.h"
#include "JudgmentAnswer.h"
#include "JudgmentConsent.h"
#include "JudgmentDesign.h"
#include "JudgmentDraftError.h"
#include "JudgmentFollowup.h"
#include "JudgmentVerdict.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QUuid>

#include <expected>
#include <optional>

// One judgment in progress: four answers in prompt order, then a verdict with a note, and up
// to two follow-up questions of the AI. Steps 0…3 select the answer being written, step 4 is
// the verdict. It lives in the account's draft file and reaches the service turn by turn.
struct JudgmentDraft
{
    // The limit of every answer, reply and note, in user-perceived characters.
    static constexpr int textLimit = 6000;
    static constexpr int verdictStep = 4;
    static constexpr int maxFollowups = 2;

    QUuid id;
    QUuid userID; // the owning account; names the draft file
    JudgmentDesign design;
    JudgmentConsent consent;
    QString source; // where the judgment was started from ("rate", "sample_detail"…)
    QDateTime createdAt;
    QDateTime updatedAt;
    int step = 0;
    QList<JudgmentAnswer> answers;
    std::optional<JudgmentVerdict> verdict;
    QString verdictNote;
    QUuid verdictTurnID;
    std::optional<QDateTime> submittedAt; // set on the first finish, kept on retries
    std::optional<QList<JudgmentFollowup>> followups; // none and empty mean the same
    std::optional<QUuid> pendingFollowupID;

    // A new draft at step 0 with fresh ids and four empty answers, created and updated `now`.
    static JudgmentDraft make(const QUuid &userID, const JudgmentDesign &design, const JudgmentConsent &consent,
                              const QString &source, const QDateTime &now);
    // Four fresh empty answers, one per prompt in prompt order, started `now`.
    static QList<JudgmentAnswer> defaultAnswers(const QDateTime &now);

    int followupCount() const { return followups ? int(followups->size()) : 0; }
    // Whether the answer being written may get a follow-up question: one of the four prompts,
    // fewer than maxFollowups asked, none waiting, and none asked after this prompt before
    // (going back to an answer and on again asks nothing new).
    bool canAskFollowup() const;
    // The follow-up that waits for the user's reply, if any.
    std::optional<JudgmentFollowup> pendingFollowup() const;
    // Adds a pending follow-up after the answer of the current step and returns it; none when
    // canAskFollowup() is false (the draft is then untouched).
    std::optional<JudgmentFollowup> addFollowup(const QString &question, const std::optional<QString> &model,
                                                const QDateTime &now);
    // The pending follow-up's reply, cut to the text limit; nothing when none is pending.
    void setPendingFollowupAnswer(const QString &text);

    // Four non-blank answers in prompt order within the limit, a verdict, and a note within
    // the limit.
    bool isComplete() const;
    // Milliseconds from creation to submission (or to `now` before it), within 0…2^31-1.
    qint64 durationMs(const QDateTime &now) const;
    // The draft itself when it belongs to `userID` and its step, answers and follow-ups are in
    // shape; texts, the verdict and pins are not looked at.
    std::expected<JudgmentDraft, JudgmentDraftError> validated(const QUuid &userID) const;

    // The draft file's JSON: every required key present with its type, optional ones missing
    // or null; unknown keys are ignored.
    static std::expected<JudgmentDraft, DecodingError> decode(const QJsonValue &json);
    QJsonObject toJson() const;

    friend bool operator==(const JudgmentDraft &, const JudgmentDraft &) = default;
};
