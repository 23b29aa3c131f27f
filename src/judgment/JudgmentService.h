#pragma once

#include "BackendError.h"
#include "CancelToken.h"
#include "CancellationError.h"
#include "DecodingError.h"
#include "JudgmentDesign.h"
#include "JudgmentDraft.h"
#include "JudgmentFollowupQuestion.h"
#include "JudgmentRecord.h"
#include "JudgmentSavedTurn.h"
#include "JudgmentServiceError.h"
#include "JudgmentSettings.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <expected>
#include <optional>
#include <variant>

class BackendClient;
class Clock;

// The design-judgment rows of the signed-in account on a backend client: its settings, its
// history, the designs offered for judgment, and the interview and turns of a judgment in
// progress with the follow-up and summary functions. Every write is confirmed by what the
// backend returns or by reading the row again, and every operation ends by checking that the
// account it worked for is still signed in. The object holds no state: an operation runs on
// even when the service is gone, and ends early (CancellationError) when its token is
// cancelled, which callers take as "change nothing".
class JudgmentService
{
public:
    // Nobody is signed in, or the account changed while the operation ran.
    struct SignedOut
    {
    };
    // A refusal of the service's own is a JudgmentServiceError; signing out is always SignedOut.
    using Failure = std::variant<SignedOut, BackendError, DecodingError, JudgmentServiceError, CancellationError>;
    template<typename T>
    using Result = std::expected<T, Failure>;

    static inline const QString settingsColumns = QStringLiteral(
        "interviews_enabled,interviews_save_archive,interviews_allow_training,interviews_mcp_summaries,"
        "interviews_mcp_transcripts");
    // The record columns every owner passes in: the interview and its design.
    static inline const QString defaultRecordColumns = QStringLiteral(
        "id,user_id,sample_id,status,started_at,completed_at,summary_text,judgment_insight,verdict,verdict_note,"
        "coaching_line,critique_tags,structured_critique,client_platform,consent_snapshot,"
        "sample:samples(id,name,screenshot_path,category_name,platform)");
    static constexpr int historyPageSize = 500;
    static constexpr int designPageSize = 50;
    static constexpr int designLimit = 12;

    // `clock` (the system clock when null) dates the turn rows and the judgment's duration.
    JudgmentService(BackendClient &client, QString recordColumns, Clock *clock = nullptr);

    const QString &recordColumns() const { return m_context.recordColumns; }

    // The service's refusal behind a failure (SignedOut → signedOut); none for backend,
    // decoding and cancellation failures.
    static std::optional<JudgmentServiceError> serviceError(const Failure &failure);
    static bool isCancelled(const Failure &failure) { return std::holds_alternative<CancellationError>(failure); }

    // Cancelled → CancellationError; another or no account → SignedOut.
    Result<void> requireUser(const QUuid &userID, const CancelToken &cancel = {}) const;

    QCoro::Task<Result<JudgmentSettings>> fetchSettings(CancelToken cancel = {});
    // Writes the four user switches and returns the settings read back.
    QCoro::Task<Result<JudgmentSettings>> saveSettings(JudgmentSettings settings, CancelToken cancel = {});
    // Kept judgments (completed, processing, failed) newest first.
    QCoro::Task<Result<QList<JudgmentRecord>>> fetchHistory(CancelToken cancel = {});
    // Up to 12 designs not yet judged (or skipped), newest first.
    QCoro::Task<Result<QList<JudgmentDesign>>> fetchDesigns(CancelToken cancel = {});
    QCoro::Task<Result<JudgmentDesign>> fetchDesign(QUuid designID, CancelToken cancel = {});
    QCoro::Task<Result<std::optional<JudgmentRecord>>> fetchJudgment(QUuid judgmentID, QUuid userID, CancelToken cancel = {});
    QCoro::Task<Result<QList<JudgmentSavedTurn>>> fetchTurns(QUuid judgmentID, CancelToken cancel = {});
    // Deletes the interview row, confirmed by reading it again.
    QCoro::Task<Result<void>> deleteJudgment(QUuid judgmentID, CancelToken cancel = {});

    // The answer at `index` as a turn (creating the interview on the first write).
    QCoro::Task<Result<void>> saveAnswerTurn(JudgmentDraft draft, int index, CancelToken cancel = {});
    QCoro::Task<Result<void>> saveFollowupTurn(JudgmentDraft draft, JudgmentFollowup followup, CancelToken cancel = {});
    // Whether the AI asks a question after the answer at `index`; writes nothing.
    QCoro::Task<Result<std::optional<JudgmentFollowupQuestion>>> requestFollowup(JudgmentDraft draft, int index,
                                                                                CancelToken cancel = {});
    // Writes every turn again and the verdict, then has the judgment summarised.
    QCoro::Task<Result<JudgmentRecord>> submitJudgment(JudgmentDraft draft, CancelToken cancel = {});
    QCoro::Task<Result<JudgmentRecord>> summarizeJudgment(QUuid judgmentID, QUuid userID, CancelToken cancel = {});

    // What the operations share, copied into each (they outlive the service object).
    struct Context
    {
        QPointer<BackendClient> client;
        QString recordColumns;
        Clock *clock = nullptr;
    };

private:
    Context m_context;
};
