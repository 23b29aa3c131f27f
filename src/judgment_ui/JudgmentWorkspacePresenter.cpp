#include "JudgmentWorkspacePresenter.h"

#include "AlertPresenter.h"
#include "JudgmentPrompt.h"
#include "JudgmentStore.h"

#include <QCoroTask>

#include <algorithm>

namespace {

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

bool isPrompt(const JudgmentDraft &draft)
{
    return draft.step >= 0 && draft.step < JudgmentDraft::verdictStep && draft.step < draft.answers.size();
}

// Asks first when `alerts` is given, then runs the store's skip or discard.
QCoro::Task<> confirmThen(QPointer<JudgmentStore> store, QPointer<AlertPresenter> alerts, bool skip)
{
    if (alerts) {
        QCoro::Task<bool> asking = skip
            ? alerts->confirm(QStringLiteral("Skip this design?"),
                              QStringLiteral("Your responses for this design will be discarded. No rating will be recorded."),
                              QStringLiteral("Discard responses and skip"), true)
            : alerts->confirm(QStringLiteral("Discard this judgment?"),
                              QStringLiteral("This removes this draft and any answers already synced to Vorla."),
                              QStringLiteral("Discard judgment"), true);
        const bool confirmed = co_await std::move(asking);
        if (!confirmed || !store)
            co_return;
    }
    if (skip)
        store->requestSkip();
    else
        store->requestDiscard();
}

} // namespace

JudgmentWorkspacePresenter::JudgmentWorkspacePresenter(QObject *parent)
    : QObject(parent)
{
}

JudgmentWorkspacePresenter::ScreenState JudgmentWorkspacePresenter::screenState(const JudgmentDraft &draft)
{
    if (draft.submittedAt)
        return ScreenState::Finishing;
    if (draft.pendingFollowup())
        return ScreenState::Followup;
    if (draft.step > JudgmentDraft::verdictStep - 1)
        return ScreenState::Verdict;
    return ScreenState::Prompt;
}

QString JudgmentWorkspacePresenter::stepLine(const JudgmentDraft &draft)
{
    if (draft.step >= JudgmentDraft::verdictStep)
        return QStringLiteral("5 OF 5 \u00B7 YOUR VERDICT");
    const QList<JudgmentPrompt> &prompts = JudgmentPrompts::all();
    const int position = std::clamp(draft.step, 0, int(prompts.size()) - 1);
    const QString label = draft.pendingFollowup() ? QStringLiteral("FOLLOW-UP")
                                                  : JudgmentPrompts::stepLabel(prompts[position]).toUpper();
    return QStringLiteral("%1 OF 5 \u00B7 %2").arg(position + 1).arg(label);
}

QString JudgmentWorkspacePresenter::primaryTitle(const JudgmentDraft &draft, Flags flags)
{
    if (draft.pendingFollowup())
        return QStringLiteral("Continue");
    if (draft.step >= JudgmentDraft::verdictStep)
        return draft.submittedAt ? QStringLiteral("Retry summary") : QStringLiteral("Finish judgment");
    return flags.isThinking ? QStringLiteral("Reading\u2026") : QStringLiteral("Continue");
}

bool JudgmentWorkspacePresenter::primaryEnabled(const JudgmentDraft &draft, Flags flags)
{
    if (flags.isWorking || flags.hasLocalSaveError)
        return false;
    if (const std::optional<JudgmentFollowup> followup = draft.pendingFollowup())
        return !isBlank(followup->answer);
    if (draft.step >= JudgmentDraft::verdictStep)
        return draft.isComplete();
    return flags.imageReady && isPrompt(draft) && !isBlank(draft.answers[draft.step].text);
}

bool JudgmentWorkspacePresenter::backEnabled(const JudgmentDraft &draft, Flags flags)
{
    return draft.step > 0 && !flags.isWorking && !draft.submittedAt;
}

bool JudgmentWorkspacePresenter::holdsWork(const JudgmentDraft &draft)
{
    const bool answered = std::any_of(draft.answers.cbegin(), draft.answers.cend(), [](const JudgmentAnswer &answer) {
        return !answer.text.isEmpty() || !answer.pins.isEmpty();
    });
    return answered || draft.verdict.has_value();
}

double JudgmentWorkspacePresenter::writingColumnWidth(double width)
{
    return std::min(writingShare * width, maxWritingWidth);
}

double JudgmentWorkspacePresenter::stackedCanvasHeight(double height)
{
    return std::max(canvasShare * height, minStackedCanvasHeight);
}

void JudgmentWorkspacePresenter::setStore(JudgmentStore *store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        for (auto signal : {&JudgmentStore::draftChanged, &JudgmentStore::isWorkingChanged,
                            &JudgmentStore::isThinkingChanged, &JudgmentStore::localSaveErrorChanged,
                            &JudgmentStore::saveLabelChanged})
            connect(m_store, signal, this, &JudgmentWorkspacePresenter::changed);
    }
    Q_EMIT storeChanged();
    Q_EMIT changed();
}

void JudgmentWorkspacePresenter::setImageReady(bool ready)
{
    if (ready == m_imageReady)
        return;
    m_imageReady = ready;
    Q_EMIT imageReadyChanged();
    Q_EMIT changed();
}

const JudgmentDraft *JudgmentWorkspacePresenter::draft() const
{
    return m_store && m_store->draft() ? &*m_store->draft() : nullptr;
}

bool JudgmentWorkspacePresenter::isWorking() const
{
    return m_store && m_store->isWorking();
}

JudgmentWorkspacePresenter::Flags JudgmentWorkspacePresenter::flags() const
{
    if (!m_store)
        return {false, false, false, m_imageReady};
    return {m_store->isWorking(), m_store->isThinking(), m_store->localSaveError().has_value(), m_imageReady};
}

JudgmentWorkspacePresenter::ScreenState JudgmentWorkspacePresenter::screenState() const
{
    return draft() ? screenState(*draft()) : ScreenState::Prompt;
}

int JudgmentWorkspacePresenter::step() const
{
    return draft() ? draft()->step : 0;
}

QString JudgmentWorkspacePresenter::stepLine() const
{
    return draft() ? stepLine(*draft()) : QString();
}

QString JudgmentWorkspacePresenter::designName() const
{
    return draft() ? draft()->design.name : QString();
}

QString JudgmentWorkspacePresenter::designCategory() const
{
    return draft() ? draft()->design.category.value_or(QString()) : QString();
}

QString JudgmentWorkspacePresenter::saveStatusText() const
{
    if (isWorking())
        return QStringLiteral("Saving\u2026");
    return m_store ? m_store->saveLabel() : QString();
}

QString JudgmentWorkspacePresenter::saveStatusSymbol() const
{
    return isWorking() ? QStringLiteral("arrow.triangle.2.circlepath") : QStringLiteral("checkmark");
}

QString JudgmentWorkspacePresenter::finishingTitle() const
{
    return isWorking() ? QStringLiteral("Bringing your judgment together") : QStringLiteral("Your judgment is ready to finish");
}

bool JudgmentWorkspacePresenter::isFollowupPending() const
{
    return draft() && draft()->pendingFollowup().has_value();
}

QString JudgmentWorkspacePresenter::primaryTitle() const
{
    return draft() ? primaryTitle(*draft(), flags()) : QString();
}

bool JudgmentWorkspacePresenter::primaryEnabled() const
{
    return draft() && primaryEnabled(*draft(), flags());
}

bool JudgmentWorkspacePresenter::backEnabled() const
{
    return draft() && backEnabled(*draft(), flags());
}

bool JudgmentWorkspacePresenter::skipQuestionEnabled() const
{
    return !isWorking();
}

bool JudgmentWorkspacePresenter::skipDesignEnabled() const
{
    return draft() && !isWorking() && !draft()->submittedAt;
}

bool JudgmentWorkspacePresenter::skipNeedsConfirmation() const
{
    return draft() && holdsWork(*draft());
}

bool JudgmentWorkspacePresenter::pointingBarShown() const
{
    const JudgmentDraft *open = draft();
    return open && isPrompt(*open) && !open->submittedAt && (!open->pendingFollowupID || open->pendingFollowupID->isNull());
}

bool JudgmentWorkspacePresenter::pointingEnabled() const
{
    const JudgmentDraft *open = draft();
    return open && m_imageReady && !isWorking() && isPrompt(*open)
        && open->answers[open->step].pins.size() < JudgmentStore::maxPins;
}

void JudgmentWorkspacePresenter::skipDesign(AlertPresenter *alerts)
{
    if (!skipDesignEnabled())
        return;
    confirmThen(m_store, holdsWork(*draft()) ? alerts : nullptr, true);
}

void JudgmentWorkspacePresenter::discardDraft(AlertPresenter *alerts)
{
    if (m_store && !isWorking())
        confirmThen(m_store, alerts, false);
}

void JudgmentWorkspacePresenter::showHistory()
{
    if (!m_store || isWorking())
        return;
    m_store->closeWorkspace();
    if (!m_store->isWorkspaceOpen() && m_store->selectedTab() != 1)
        m_store->setSelectedTab(1);
}
