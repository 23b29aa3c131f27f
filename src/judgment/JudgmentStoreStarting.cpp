// Starting, resuming, skipping and discarding a judgment.
#include "JudgmentStore.h"

#include "Analytics.h"
#include "JudgmentStoreDraftScreen.h"

#include <QPointer>

namespace {

const QString notDiscarded = QStringLiteral("Couldn\u2019t discard the judgment. Your draft has been kept. Please try again.");

} // namespace

QCoro::Task<> JudgmentStore::startJudgment(QUuid designID, QString source)
{
    m_designID = designID;
    m_source = source;
    ++m_startRequests;
    Q_EMIT designChanged();
    if (m_isLoading && !m_isWorking) {
        m_startWaiting = true; // the load starts it once it ends
        co_return;
    }
    if (m_isWorking || m_isLoading || m_localSaveError)
        co_return;
    const QPointer<JudgmentStore> self(this);
    if (m_accountID != signedInUser()) {
        QCoro::Task<> loading = load();
        co_await std::move(loading);
        if (!self || m_localSaveError)
            co_return;
    }
    if (m_draft) {
        QCoro::Task<> resuming = resumeDraft(); // one judgment at a time: the open one comes back
        co_await std::move(resuming);
        co_return;
    }
    if (m_isWorking)
        co_return;
    const DraftScreen screen(this);
    const Working working(this);
    setError(std::nullopt);
    const std::optional<QUuid> user = signedInUser();
    if (!user) {
        setError(message(JudgmentServiceError::signedOut));
        co_return;
    }
    QCoro::Task<JudgmentService::Result<JudgmentSettings>> reading = service().fetchSettings();
    const JudgmentService::Result<JudgmentSettings> settings = co_await std::move(reading);
    if (!screen.live()) // another account on show: no judgment starts for the old one
        co_return;
    if (!settings || !settings->interviewsEnabled) {
        if (!settings && JudgmentService::isCancelled(settings.error()))
            co_return;
        setError(settings ? message(JudgmentServiceError::disabled) : startFailure(settings.error()));
        co_return;
    }
    QCoro::Task<JudgmentService::Result<JudgmentDesign>> checking = service().fetchDesign(designID);
    const JudgmentService::Result<JudgmentDesign> design = co_await std::move(checking);
    if (!screen.live())
        co_return;
    if (!design) {
        if (!JudgmentService::isCancelled(design.error()))
            setError(startFailure(design.error()));
        co_return;
    }
    const JudgmentConsent consent{settings->interviewsAllowTraining, settings->interviewsSaveArchive,
                                  settings->interviewsMcpSummaries, settings->interviewsMcpTranscripts};
    const JudgmentDraft draft = JudgmentDraft::make(*user, *design, consent, source, now());
    if (!m_drafts.save(draft)) {
        setError(changeNotSaved);
        co_return;
    }
    setAccountID(*user);
    setSettings(*settings);
    setDraft(draft);
    setCompletion(std::nullopt);
    setLocalSaveError(std::nullopt);
    setIsWorkspaceOpen(true);
    setSaveLabel(draftSavedLabel);
    Analytics::track(AnalyticsEvent::vorlaJudgmentStarted, {{QStringLiteral("source"), source}, {QStringLiteral("mode"), QStringLiteral("writing")}});
}

QCoro::Task<> JudgmentStore::resumeDraft()
{
    if (!m_draft || m_isWorking)
        co_return;
    const QPointer<JudgmentStore> self(this);
    const Working working(this);
    const JudgmentDraft draft = *m_draft;
    if (const JudgmentService::Result<void> owner = service().requireUser(draft.userID); !owner) {
        setError(startFailure(owner.error()));
        co_return;
    }
    QCoro::Task<JudgmentService::Result<std::optional<JudgmentRecord>>> lookup = service().fetchJudgment(draft.id, draft.userID);
    const JudgmentService::Result<std::optional<JudgmentRecord>> found = co_await std::move(lookup);
    if (!self || m_draft != draft) // replaced meanwhile: nothing to reopen
        co_return;
    if (found && *found && (*found)->status == QLatin1String("completed")) {
        if (!adoptCompletion(**found))
            setError(changeNotSaved);
        co_return;
    }
    setIsWorkspaceOpen(true);
    setCompletion(std::nullopt);
}

bool JudgmentStore::adoptCompletion(const JudgmentRecord &record)
{
    if (!service().requireUser(record.userID) || !m_drafts.remove(record.userID))
        return false;
    setDraft(std::nullopt);
    setCompletion(record);
    setIsWorkspaceOpen(true);
    setError(std::nullopt);
    return true;
}

QCoro::Task<> JudgmentStore::startNextJudgment()
{
    if (m_isLoading)
        co_return;
    if (m_draft) {
        QCoro::Task<> resuming = resumeDraft();
        co_await std::move(resuming);
        co_return;
    }
    for (const JudgmentDesign &design : std::as_const(m_designs)) {
        if (m_skipped.contains(design.id))
            continue;
        const QString other = QStringLiteral("other");
        QCoro::Task<> starting = startJudgment(design.id, other);
        co_await std::move(starting);
        co_return;
    }
}

QCoro::Task<> JudgmentStore::skipDesign()
{
    if (!m_draft || m_isWorking || m_draft->submittedAt)
        co_return;
    const DraftScreen screen(this);
    const QUuid designID = m_draft->design.id;
    QCoro::Task<> discarding = discardDraft();
    co_await std::move(discarding);
    if (!screen.sameAccount() || m_draft) // kept, or another account on show: nothing to skip to
        co_return;
    m_skipped.insert(designID);
    QList<JudgmentDesign> remaining = m_designs;
    remaining.removeIf([&designID](const JudgmentDesign &design) { return design.id == designID; });
    setDesigns(remaining);
    QCoro::Task<> next = startNextJudgment();
    co_await std::move(next);
}

QCoro::Task<> JudgmentStore::discardDraft()
{
    if (!m_draft || m_isWorking)
        co_return;
    const DraftScreen screen(this);
    const Working working(this);
    const JudgmentDraft draft = *m_draft;
    QCoro::Task<JudgmentService::Result<void>> deleting = service().deleteJudgment(draft.id);
    const JudgmentService::Result<void> deleted = co_await std::move(deleting);
    if (!screen.live()) // another account or draft on show now
        co_return;
    if (!deleted) {
        if (!JudgmentService::isCancelled(deleted.error()))
            setError(notDiscarded);
        co_return;
    }
    if (!m_drafts.remove(draft.userID)) {
        setError(notDiscarded);
        co_return;
    }
    setDraft(std::nullopt);
    setIsWorkspaceOpen(false);
    setError(std::nullopt);
}
