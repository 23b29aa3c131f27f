#include "JudgmentService.h"

#include "JudgmentServiceOperations.h"

namespace Ops = JudgmentServiceOperations;

JudgmentService::JudgmentService(BackendClient &client, QString recordColumns, Clock *clock)
    : m_context{&client, std::move(recordColumns), clock}
{
}

std::optional<JudgmentServiceError> JudgmentService::serviceError(const Failure &failure)
{
    if (std::holds_alternative<SignedOut>(failure))
        return JudgmentServiceError::signedOut;
    if (const auto *error = std::get_if<JudgmentServiceError>(&failure))
        return *error;
    return std::nullopt;
}

JudgmentService::Result<void> JudgmentService::requireUser(const QUuid &userID, const CancelToken &cancel) const
{
    return Ops::requireUser(m_context, userID, cancel);
}

QCoro::Task<JudgmentService::Result<JudgmentSettings>> JudgmentService::fetchSettings(CancelToken cancel)
{
    return Ops::fetchSettings(m_context, std::move(cancel));
}

QCoro::Task<JudgmentService::Result<JudgmentSettings>> JudgmentService::saveSettings(JudgmentSettings settings,
                                                                                      CancelToken cancel)
{
    return Ops::saveSettings(m_context, settings, std::move(cancel));
}

QCoro::Task<JudgmentService::Result<QList<JudgmentRecord>>> JudgmentService::fetchHistory(CancelToken cancel)
{
    return Ops::fetchHistory(m_context, std::move(cancel));
}

QCoro::Task<JudgmentService::Result<QList<JudgmentDesign>>> JudgmentService::fetchDesigns(CancelToken cancel)
{
    return Ops::fetchDesigns(m_context, std::move(cancel));
}

QCoro::Task<JudgmentService::Result<JudgmentDesign>> JudgmentService::fetchDesign(QUuid designID, CancelToken cancel)
{
    return Ops::fetchDesign(m_context, designID, std::move(cancel));
}

QCoro::Task<JudgmentService::Result<std::optional<JudgmentRecord>>>
JudgmentService::fetchJudgment(QUuid judgmentID, QUuid userID, CancelToken cancel)
{
    return Ops::fetchJudgment(m_context, judgmentID, userID, std::move(cancel));
}

QCoro::Task<JudgmentService::Result<QList<JudgmentSavedTurn>>> JudgmentService::fetchTurns(QUuid judgmentID,
                                                                                            CancelToken cancel)
{
    return Ops::fetchTurns(m_context, judgmentID, std::move(cancel));
}

QCoro::Task<JudgmentService::Result<void>> JudgmentService::deleteJudgment(QUuid judgmentID, CancelToken cancel)
{
    return Ops::deleteJudgment(m_context, judgmentID, std::move(cancel));
}

QCoro::Task<JudgmentService::Result<void>> JudgmentService::saveAnswerTurn(JudgmentDraft draft, int index,
                                                                            CancelToken cancel)
{
    return Ops::saveAnswerTurn(m_context, std::move(draft), index, std::move(cancel));
}

QCoro::Task<JudgmentService::Result<void>> JudgmentService::saveFollowupTurn(JudgmentDraft draft, JudgmentFollowup followup,
                                                                              CancelToken cancel)
{
    return Ops::saveFollowupTurn(m_context, std::move(draft), std::move(followup), std::move(cancel));
}

QCoro::Task<JudgmentService::Result<std::optional<JudgmentFollowupQuestion>>>
JudgmentService::requestFollowup(JudgmentDraft draft, int index, CancelToken cancel)
{
    return Ops::requestFollowup(m_context, std::move(draft), index, std::move(cancel));
}

QCoro::Task<JudgmentService::Result<JudgmentRecord>> JudgmentService::submitJudgment(JudgmentDraft draft, CancelToken cancel)
{
    return Ops::submitJudgment(m_context, std::move(draft), std::move(cancel));
}

QCoro::Task<JudgmentService::Result<JudgmentRecord>> JudgmentService::summarizeJudgment(QUuid judgmentID, QUuid userID,
                                                                                         CancelToken cancel)
{
    return Ops::summarizeJudgment(m_context, judgmentID, userID, std::move(cancel));
}
