// Finishing a judgment and pausing it.
#include "JudgmentStore.h"

#include "Analytics.h"
#include "JudgmentStoreDraftScreen.h"

namespace {

const QString savingJudgment = QStringLiteral("Saving your judgment\u2026");
const QString readyToRetry = QStringLiteral("Ready to retry");
const QString summaryNotFinished =
    QStringLiteral("Your draft is kept on this computer. We couldn\u2019t finish the summary yet. Retry to continue the same judgment.");
const QString pauseNotSaved = QStringLiteral("Couldn\u2019t save this draft on this computer. Keep this window open and try again.");

} // namespace

QCoro::Task<> JudgmentStore::finishJudgment()
{
    if (!m_draft || !m_draft->isComplete() || m_isWorking)
        co_return;
    const DraftScreen screen(this);
    const Working working(this);
    setError(std::nullopt);
    const auto fail = [this] {
        setError(summaryNotFinished);
        setSaveLabel(readyToRetry);
        Analytics::track(AnalyticsEvent::vorlaJudgmentSaveFailed, {{QStringLiteral("stage"), QStringLiteral("completion")}});
    };
    JudgmentDraft copy = *m_draft;
    if (!copy.submittedAt)
        copy.submittedAt = now(); // a retry keeps the first time
    if (!m_drafts.save(copy)) {
        fail();
        co_return;
    }
    setDraft(copy);
    setSaveLabel(savingJudgment);
    QCoro::Task<JudgmentService::Result<JudgmentRecord>> submitting = service().submitJudgment(copy);
    const JudgmentService::Result<JudgmentRecord> record = co_await std::move(submitting);
    if (!screen.live()) // another account on show: the old one's draft file is kept for a retry
        co_return;
    if (!record || !adoptCompletion(*record)) {
        fail();
        co_return;
    }
    Analytics::track(AnalyticsEvent::vorlaJudgmentCompleted,
                     {{QStringLiteral("mode"), QStringLiteral("writing")},
                      {QStringLiteral("verdict"), record->verdict ? JudgmentVerdicts::rawValue(*record->verdict) : QStringLiteral("unknown")}});
    QCoro::Task<> reloading = loadHistory();
    co_await std::move(reloading);
    if (!screen.sameAccount()) // the draft has become the completion meanwhile
        co_return;
    QList<JudgmentDesign> remaining = m_designs;
    remaining.removeIf([&copy](const JudgmentDesign &design) { return design.id == copy.design.id; });
    setDesigns(remaining);
}

void JudgmentStore::closeWorkspace()
{
    if (m_isWorking)
        return;
    if (m_draft) {
        if (!m_drafts.save(*m_draft)) {
            setLocalSaveError(pauseNotSaved);
            return;
        }
        setLocalSaveError(std::nullopt);
        Analytics::track(AnalyticsEvent::vorlaJudgmentPaused, {{QStringLiteral("step"), m_draft->step}});
    }
    setIsWorkspaceOpen(false);
    setCompletion(std::nullopt);
    setError(std::nullopt);
}
