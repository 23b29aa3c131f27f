#include "JudgmentDraft.h"

#include "TextMetrics.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

JudgmentDraft JudgmentDraft::make(const QUuid &userID, const JudgmentDesign &design, const JudgmentConsent &consent,
                                  const QString &source, const QDateTime &now)
{
    JudgmentDraft draft;
    draft.id = QUuid::createUuid();
    draft.userID = userID;
    draft.design = design;
    draft.consent = consent;
    draft.source = source;
    draft.createdAt = now;
    draft.updatedAt = now;
    draft.answers = defaultAnswers(now);
    draft.verdictTurnID = QUuid::createUuid();
    return draft;
}

QList<JudgmentAnswer> JudgmentDraft::defaultAnswers(const QDateTime &now)
{
    QList<JudgmentAnswer> answers;
    for (JudgmentPrompt prompt : JudgmentPrompts::all()) {
        JudgmentAnswer answer;
        answer.id = QUuid::createUuid();
        answer.prompt = prompt;
        answer.startedAt = now;
        answers.append(answer);
    }
    return answers;
}

std::optional<JudgmentFollowup> JudgmentDraft::pendingFollowup() const
{
    if (!pendingFollowupID || !followups)
        return std::nullopt;
    for (const JudgmentFollowup &followup : *followups) {
        if (followup.id == *pendingFollowupID)
            return followup;
    }
    return std::nullopt;
}

bool JudgmentDraft::canAskFollowup() const
{
    if (step > 3 || step < 0 || step >= answers.size() || followupCount() >= maxFollowups || pendingFollowupID)
        return false;
    const JudgmentPrompt prompt = answers[step].prompt;
    return !followups || std::none_of(followups->cbegin(), followups->cend(),
                                      [prompt](const JudgmentFollowup &followup) { return followup.after == prompt; });
}

std::optional<JudgmentFollowup> JudgmentDraft::addFollowup(const QString &question, const std::optional<QString> &model,
                                                           const QDateTime &now)
{
    if (!canAskFollowup())
        return std::nullopt;
    JudgmentFollowup followup;
    followup.id = QUuid::createUuid();
    followup.after = answers[step].prompt;
    followup.question = question;
    followup.turnIndex = 4 + followupCount();
    followup.model = model;
    followup.askedAt = now;
    if (!followups)
        followups = QList<JudgmentFollowup>();
    followups->append(followup);
    pendingFollowupID = followup.id;
    return followup;
}

void JudgmentDraft::setPendingFollowupAnswer(const QString &text)
{
    if (!pendingFollowupID || !followups)
        return;
    for (JudgmentFollowup &followup : *followups) {
        if (followup.id == *pendingFollowupID) {
            followup.answer = TextMetrics::leftGraphemes(text, textLimit);
            return;
        }
    }
}

bool JudgmentDraft::isComplete() const
{
    if (answers.size() != JudgmentPrompts::all().size())
        return false;
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const JudgmentAnswer &answer = answers[i];
        if (answer.prompt != JudgmentPrompts::all()[i] || answer.text.trimmed().isEmpty()
            || TextMetrics::graphemeCount(answer.text) > textLimit)
            return false;
    }
    return verdict.has_value() && TextMetrics::graphemeCount(verdictNote) <= textLimit;
}

qint64 JudgmentDraft::durationMs(const QDateTime &now) const
{
    const QDateTime end = submittedAt.value_or(now);
    const double ms = double(createdAt.msecsTo(end));
    if (!std::isfinite(ms) || !createdAt.isValid() || !end.isValid())
        return 0;
    return qint64(std::clamp(ms, 0.0, double(std::numeric_limits<qint32>::max())));
}

std::expected<JudgmentDraft, JudgmentDraftError> JudgmentDraft::validated(const QUuid &expectedUser) const
{
    const auto invalid = std::unexpected(JudgmentDraftError::invalidDraft);
    if (userID != expectedUser || step < 0 || step > verdictStep || answers.size() != JudgmentPrompts::all().size())
        return invalid;
    QSet<QUuid> ids;
    for (const JudgmentAnswer &answer : answers)
        ids.insert(answer.id);
    if (ids.size() != answers.size() || followupCount() > maxFollowups)
        return invalid;
    for (qsizetype i = 0; i < answers.size(); ++i) {
        if (answers[i].prompt != JudgmentPrompts::all()[i])
            return invalid;
    }
    if (design.screenshotPath.isEmpty())
        return invalid;
    return *this;
}
