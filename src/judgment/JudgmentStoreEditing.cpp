// Editing the open draft: texts, verdict, pins, going back and skipping a follow-up. Each edit
// is stamped, becomes the store's draft and is written to the draft file at once.
#include "JudgmentStore.h"

#include "Analytics.h"
#include "TextMetrics.h"

namespace {

const QString draftNotSaved = QStringLiteral("Couldn\u2019t save the draft on this computer. Keep Vorla open and try again.");

} // namespace

void JudgmentStore::persistDraft(JudgmentDraft draft)
{
    draft.updatedAt = now();
    setDraft(draft);
    if (!m_drafts.save(draft)) {
        setLocalSaveError(draftNotSaved); // the edit stays in memory
        return;
    }
    setLocalSaveError(std::nullopt);
    setSaveLabel(draftSavedLabel);
}

bool JudgmentStore::isEditable() const
{
    return m_draft && !m_isWorking && !m_draft->submittedAt;
}

void JudgmentStore::updateText(const QString &text)
{
    if (!isEditable())
        return;
    JudgmentDraft draft = *m_draft;
    const QString cut = TextMetrics::leftGraphemes(text, JudgmentDraft::textLimit);
    if (draft.pendingFollowupID)
        draft.setPendingFollowupAnswer(cut);
    else if (draft.step > 3)
        draft.verdictNote = cut;
    else if (draft.step >= 0 && draft.step < draft.answers.size())
        draft.answers[draft.step].text = cut;
    persistDraft(draft);
}

void JudgmentStore::chooseVerdict(JudgmentVerdict verdict)
{
    if (!isEditable())
        return;
    JudgmentDraft draft = *m_draft;
    draft.verdict = verdict;
    persistDraft(draft);
}

void JudgmentStore::addPin(double x, double y)
{
    if (!isEditable() || m_draft->step < 0 || m_draft->step > 3 || m_draft->pendingFollowupID
        || m_draft->answers.value(m_draft->step).pins.size() >= maxPins)
        return;
    JudgmentDraft draft = *m_draft;
    draft.answers[draft.step].pins.append(JudgmentPin::make(x, y));
    persistDraft(draft);
    Analytics::track(AnalyticsEvent::vorlaJudgmentEvidenceAdded);
}

void JudgmentStore::removePin(const QUuid &pinID)
{
    if (!isEditable() || m_draft->step < 0 || m_draft->step > 3)
        return;
    JudgmentDraft draft = *m_draft;
    draft.answers[draft.step].pins.removeIf([&pinID](const JudgmentPin &pin) { return pin.id == pinID; });
    persistDraft(draft);
}

void JudgmentStore::goBack()
{
    if (!isEditable() || m_draft->step <= 0 || m_draft->pendingFollowupID)
        return;
    JudgmentDraft draft = *m_draft;
    --draft.step;
    persistDraft(draft);
}

void JudgmentStore::skipFollowup()
{
    if (!m_draft || m_isWorking)
        return;
    const std::optional<JudgmentFollowup> pending = m_draft->pendingFollowup();
    if (!pending)
        return;
    Analytics::track(AnalyticsEvent::vorlaJudgmentFollowupSkipped, {{QStringLiteral("prompt"), JudgmentPrompts::rawValue(pending->after)}});
    JudgmentDraft draft = *m_draft;
    draft.pendingFollowupID.reset();
    ++draft.step;
    persistDraft(draft);
}
