// The writing side of the judgment service: the interview row, the turns, the verdict and the
// follow-up and summary functions. Every write is keyed by ids from the draft, so any of them
// can run again after a failure without making a second row.
#include "JudgmentServiceOperations.h"

#include "JudgmentRows.h"
#include "UuidText.h"

#include <QSet>

namespace JudgmentServiceOperations {

namespace {

const QString turns = QStringLiteral("vorla_interview_turns");

Failure refused(JudgmentServiceError error)
{
    return Failure(error);
}

// Upserts turn rows on "id" and reads back what was written.
QCoro::Task<Result<QList<JudgmentSavedTurn>>> upsertTurns(Context context, QJsonValue rows, CancelToken cancel)
{
    UpsertOptions options;
    options.onConflict = {QStringLiteral("id")};
    TableQuery query = context.client->from(turns);
    query.upsert(rows, options).select(JudgmentSavedTurn::columns);
    QCoro::Task<Result<BackendResponse>> sent = send(query, cancel);
    const Result<BackendResponse> answer = co_await std::move(sent);
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return decodeRows<JudgmentSavedTurn>(answer->rows, JudgmentSavedTurn::decode);
}

// Whether the backend gave back one row for each id sent, all of this judgment and account.
bool confirmsBatch(const QList<JudgmentSavedTurn> &written, const JudgmentDraft &draft)
{
    QSet<QUuid> expected;
    for (const JudgmentAnswer &answer : draft.answers)
        expected.insert(answer.id);
    for (const JudgmentFollowup &followup : draft.followups.value_or(QList<JudgmentFollowup>()))
        expected.insert(followup.id);
    expected.insert(draft.verdictTurnID);
    QSet<QUuid> returned;
    for (const JudgmentSavedTurn &turn : written) {
        if (turn.userID != draft.userID || turn.interviewID != draft.id)
            return false;
        returned.insert(turn.id);
    }
    return returned == expected;
}

QJsonArray finishingBatch(const JudgmentDraft &draft, const QDateTime &now)
{
    QJsonArray rows;
    for (int i = 0; i < draft.answers.size(); ++i)
        rows.append(JudgmentRows::answerTurn(draft, i, now));
    for (const JudgmentFollowup &followup : draft.followups.value_or(QList<JudgmentFollowup>()))
        rows.append(JudgmentRows::followupTurn(draft, followup));
    rows.append(JudgmentRows::verdictTurn(draft));
    return rows;
}

// The interview read again after the summary call: completed or not.
QCoro::Task<Result<std::optional<JudgmentRecord>>> completedInterview(Context context, QUuid judgmentID, QUuid userID,
                                                                      CancelToken cancel)
{
    QCoro::Task<Result<std::optional<JudgmentRecord>>> reread = fetchJudgment(context, judgmentID, userID, cancel);
    const Result<std::optional<JudgmentRecord>> read = co_await std::move(reread);
    if (!read)
        co_return std::unexpected(read.error());
    if (*read && (*read)->isCompleted())
        co_return *read;
    co_return std::optional<JudgmentRecord>();
}

} // namespace

QCoro::Task<Result<void>> ensureInterview(Context context, JudgmentDraft draft, CancelToken cancel)
{
    if (const Result<void> same = requireUser(context, draft.userID, cancel); !same)
        co_return std::unexpected(same.error());
    QCoro::Task<Result<std::optional<JudgmentRecord>>> lookup = fetchJudgment(context, draft.id, draft.userID, cancel);
    const Result<std::optional<JudgmentRecord>> existing = co_await std::move(lookup);
    if (!existing)
        co_return std::unexpected(existing.error());
    if (*existing) {
        if ((*existing)->isCompleted())
            co_return std::unexpected(refused(JudgmentServiceError::completed));
        co_return {};
    }
    QCoro::Task<Result<JudgmentSettings>> reading = fetchSettings(context, cancel);
    const Result<JudgmentSettings> settings = co_await std::move(reading);
    if (!settings)
        co_return std::unexpected(settings.error());
    if (!settings->interviewsEnabled)
        co_return std::unexpected(refused(JudgmentServiceError::disabled));
    QCoro::Task<Result<JudgmentDesign>> checking = fetchDesign(context, draft.design.id, cancel);
    const Result<JudgmentDesign> design = co_await std::move(checking);
    if (!design)
        co_return std::unexpected(design.error());
    TableQuery insert = context.client->from(QStringLiteral("vorla_interviews"));
    insert.insert(JudgmentRows::interviewStart(draft, JudgmentRows::appVersion()));
    QCoro::Task<Result<BackendResponse>> sent = send(insert, cancel);
    const Result<BackendResponse> inserted = co_await std::move(sent);
    if (!inserted) {
        // The reply may have been lost after the row was stored: the row has the draft's id.
        QCoro::Task<Result<std::optional<JudgmentRecord>>> recheck = fetchJudgment(context, draft.id, draft.userID, cancel);
        const Result<std::optional<JudgmentRecord>> found = co_await std::move(recheck);
        if (!found)
            co_return std::unexpected(found.error());
        if (!*found)
            co_return std::unexpected(inserted.error());
    }
    co_return requireUser(context, draft.userID, cancel);
}

QCoro::Task<Result<void>> saveAnswerTurn(Context context, JudgmentDraft draft, int index, CancelToken cancel)
{
    if (index < 0 || index >= draft.answers.size())
        co_return std::unexpected(refused(JudgmentServiceError::incomplete));
    QCoro::Task<Result<void>> ensuring = ensureInterview(context, draft, cancel);
    const Result<void> ensured = co_await std::move(ensuring);
    if (!ensured)
        co_return ensured;
    QCoro::Task<Result<QList<JudgmentSavedTurn>>> writing =
        upsertTurns(context, JudgmentRows::answerTurn(draft, index, now(context)), cancel);
    const Result<QList<JudgmentSavedTurn>> written = co_await std::move(writing);
    if (!written)
        co_return std::unexpected(written.error());
    if (const Result<void> same = requireUser(context, draft.userID, cancel); !same)
        co_return same;
    const JudgmentAnswer &answer = draft.answers.at(index);
    if (written->isEmpty() || written->first().id != answer.id || written->first().userID != draft.userID
        || written->first().interviewID != draft.id || written->first().userText != answer.text)
        co_return std::unexpected(refused(JudgmentServiceError::notConfirmed));
    co_return {};
}

QCoro::Task<Result<void>> saveFollowupTurn(Context context, JudgmentDraft draft, JudgmentFollowup followup,
                                           CancelToken cancel)
{
    QCoro::Task<Result<void>> ensuring = ensureInterview(context, draft, cancel);
    const Result<void> ensured = co_await std::move(ensuring);
    if (!ensured)
        co_return ensured;
    QCoro::Task<Result<QList<JudgmentSavedTurn>>> writing =
        upsertTurns(context, JudgmentRows::followupTurn(draft, followup), cancel);
    const Result<QList<JudgmentSavedTurn>> written = co_await std::move(writing);
    if (!written)
        co_return std::unexpected(written.error());
    if (const Result<void> same = requireUser(context, draft.userID, cancel); !same)
        co_return same;
    if (written->isEmpty() || written->first().id != followup.id || written->first().userText != followup.answer)
        co_return std::unexpected(refused(JudgmentServiceError::notConfirmed));
    co_return {};
}

QCoro::Task<Result<std::optional<JudgmentFollowupQuestion>>> requestFollowup(Context context, JudgmentDraft draft,
                                                                            int index, CancelToken cancel)
{
    if (const Result<void> same = requireUser(context, draft.userID, cancel); !same)
        co_return std::unexpected(same.error());
    if (index < 0 || index >= draft.answers.size())
        co_return std::optional<JudgmentFollowupQuestion>();
    const QString function = QStringLiteral("vorla-interview-followup");
    QCoro::Task<Result<BackendResponse>> asking =
        invoke(context, function, JudgmentRows::followupRequest(draft, index), cancel);
    const Result<BackendResponse> reply = co_await std::move(asking);
    if (!reply)
        co_return std::unexpected(reply.error());
    if (const Result<void> same = requireUser(context, draft.userID, cancel); !same)
        co_return std::unexpected(same.error());
    co_return JudgmentRows::followupQuestion(reply->json);
}

QCoro::Task<Result<JudgmentRecord>> submitJudgment(Context context, JudgmentDraft draft, CancelToken cancel)
{
    if (!draft.isComplete())
        co_return std::unexpected(refused(JudgmentServiceError::incomplete));
    QCoro::Task<Result<std::optional<JudgmentRecord>>> lookup = fetchJudgment(context, draft.id, draft.userID, cancel);
    const Result<std::optional<JudgmentRecord>> existing = co_await std::move(lookup);
    if (!existing)
        co_return std::unexpected(existing.error());
    if (*existing && (*existing)->isCompleted())
        co_return **existing;
    QCoro::Task<Result<void>> ensuring = ensureInterview(context, draft, cancel);
    const Result<void> ensured = co_await std::move(ensuring);
    if (!ensured)
        co_return std::unexpected(ensured.error());
    // One request for rows of 10 to 13 keys: the client names the union of their keys, and
    // a key a row lacks keeps its column's default.
    QCoro::Task<Result<QList<JudgmentSavedTurn>>> writing = upsertTurns(context, finishingBatch(draft, now(context)), cancel);
    const Result<QList<JudgmentSavedTurn>> written = co_await std::move(writing);
    if (!written)
        co_return std::unexpected(written.error());
    if (const Result<void> same = requireUser(context, draft.userID, cancel); !same)
        co_return std::unexpected(same.error());
    if (!confirmsBatch(*written, draft))
        co_return std::unexpected(refused(JudgmentServiceError::notConfirmed));
    TableQuery update = context.client->from(QStringLiteral("vorla_interviews"));
    update.update(JudgmentRows::verdictUpdate(draft, now(context)))
        .eq(QStringLiteral("id"), UuidText::upper(draft.id))
        .eq(QStringLiteral("user_id"), UuidText::upper(draft.userID))
        .neq(QStringLiteral("status"), QStringLiteral("completed"))
        .select(QStringLiteral("id"));
    QCoro::Task<Result<BackendResponse>> sent = send(update, cancel);
    const Result<BackendResponse> updated = co_await std::move(sent);
    if (!updated)
        co_return std::unexpected(updated.error());
    if (const Result<void> same = requireUser(context, draft.userID, cancel); !same)
        co_return std::unexpected(same.error());
    QCoro::Task<Result<JudgmentRecord>> summary = summarizeJudgment(context, draft.id, draft.userID, cancel);
    const Result<JudgmentRecord> record = co_await std::move(summary);
    co_return record;
}

QCoro::Task<Result<JudgmentRecord>> summarizeJudgment(Context context, QUuid judgmentID, QUuid userID,
                                                      CancelToken cancel)
{
    if (const Result<void> same = requireUser(context, userID, cancel); !same)
        co_return std::unexpected(same.error());
    QCoro::Task<Result<std::optional<JudgmentRecord>>> lookup = fetchJudgment(context, judgmentID, userID, cancel);
    const Result<std::optional<JudgmentRecord>> existing = co_await std::move(lookup);
    if (!existing)
        co_return std::unexpected(existing.error());
    if (*existing && (*existing)->isCompleted())
        co_return **existing;
    const QString function = QStringLiteral("vorla-interview-summarize");
    QCoro::Task<Result<BackendResponse>> asking = invoke(context, function, JudgmentRows::summarizeRequest(judgmentID), cancel);
    const Result<BackendResponse> reply = co_await std::move(asking);
    // Done only when the row itself says "completed" afterwards; the reply holds no summary.
    QCoro::Task<Result<std::optional<JudgmentRecord>>> rereading = completedInterview(context, judgmentID, userID, cancel);
    const Result<std::optional<JudgmentRecord>> completed = co_await std::move(rereading);
    if (completed && *completed)
        co_return **completed;
    if (!reply)
        co_return std::unexpected(reply.error());
    if (JudgmentRows::summaryWasEmpty(reply->json))
        co_return std::unexpected(refused(JudgmentServiceError::incomplete));
    if (!completed)
        co_return std::unexpected(completed.error());
    co_return std::unexpected(refused(JudgmentServiceError::notConfirmed));
}

} // namespace JudgmentServiceOperations
