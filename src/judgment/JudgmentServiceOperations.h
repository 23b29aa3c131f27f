#pragma once

#include "BackendClient.h"
#include "JudgmentService.h"

#include <QJsonArray>

// The operations behind JudgmentService, each a coroutine on a copy of the service's context
// so that it never touches the service object after a wait.
namespace JudgmentServiceOperations {

using Failure = JudgmentService::Failure;
using Context = JudgmentService::Context;
template<typename T>
using Result = JudgmentService::Result<T>;

std::optional<QUuid> signedInUser(const Context &context);
Result<void> requireUser(const Context &context, const QUuid &userID, const CancelToken &cancel);
QDateTime now(const Context &context);
// A cancelled request is a CancellationError, everything else the backend error itself.
Failure backendFailure(const BackendError &error);

// Sends the query; a cancelled token ends in CancellationError whatever the answer.
QCoro::Task<Result<BackendResponse>> send(TableQuery query, CancelToken cancel);
QCoro::Task<Result<BackendResponse>> invoke(Context context, QString function, QJsonObject body, CancelToken cancel);

template<typename T, typename Decode>
Result<QList<T>> decodeRows(const QJsonArray &rows, Decode decode)
{
    QList<T> out;
    out.reserve(rows.size());
    for (const QJsonValue &row : rows) {
        std::expected<T, DecodingError> read = decode(row);
        if (!read)
            return std::unexpected(Failure(read.error()));
        out.append(std::move(*read));
    }
    return out;
}

QCoro::Task<Result<JudgmentSettings>> fetchSettings(Context context, CancelToken cancel);
QCoro::Task<Result<JudgmentSettings>> saveSettings(Context context, JudgmentSettings settings, CancelToken cancel);
QCoro::Task<Result<QList<JudgmentRecord>>> fetchHistory(Context context, CancelToken cancel);
QCoro::Task<Result<QList<JudgmentDesign>>> fetchDesigns(Context context, CancelToken cancel);
QCoro::Task<Result<JudgmentDesign>> fetchDesign(Context context, QUuid designID, CancelToken cancel);
QCoro::Task<Result<std::optional<JudgmentRecord>>> fetchJudgment(Context context, QUuid judgmentID, QUuid userID,
                                                                 CancelToken cancel);
QCoro::Task<Result<QList<JudgmentSavedTurn>>> fetchTurns(Context context, QUuid judgmentID, CancelToken cancel);
QCoro::Task<Result<void>> deleteJudgment(Context context, QUuid judgmentID, CancelToken cancel);

QCoro::Task<Result<void>> ensureInterview(Context context, JudgmentDraft draft, CancelToken cancel);
QCoro::Task<Result<void>> saveAnswerTurn(Context context, JudgmentDraft draft, int index, CancelToken cancel);
QCoro::Task<Result<void>> saveFollowupTurn(Context context, JudgmentDraft draft, JudgmentFollowup followup,
                                           CancelToken cancel);
QCoro::Task<Result<std::optional<JudgmentFollowupQuestion>>> requestFollowup(Context context, JudgmentDraft draft,
                                                                            int index, CancelToken cancel);
QCoro::Task<Result<JudgmentRecord>> submitJudgment(Context context, JudgmentDraft draft, CancelToken cancel);
QCoro::Task<Result<JudgmentRecord>> summarizeJudgment(Context context, QUuid judgmentID, QUuid userID,
                                                      CancelToken cancel);

} // namespace JudgmentServiceOperations
