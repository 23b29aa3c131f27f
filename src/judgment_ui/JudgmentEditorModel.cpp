#include "JudgmentEditorModel.h"

#include "JudgmentPrompt.h"
#include "JudgmentStore.h"
#include "JudgmentVerdict.h"
#include "TextMetrics.h"

#include <QVariantMap>

namespace {

const JudgmentAnswer *currentAnswer(const JudgmentDraft &draft)
{
    if (draft.step < 0 || draft.step >= JudgmentDraft::verdictStep || draft.step >= draft.answers.size())
        return nullptr;
    return &draft.answers[draft.step];
}

} // namespace

JudgmentEditorModel::JudgmentEditorModel(QObject *parent)
    : QObject(parent)
{
}

QString JudgmentEditorModel::routedText(const JudgmentDraft &draft)
{
    if (draft.pendingFollowupID)
        return draft.pendingFollowup() ? draft.pendingFollowup()->answer : QString();
    if (draft.step >= JudgmentDraft::verdictStep)
        return draft.verdictNote;
    const JudgmentAnswer *answer = currentAnswer(draft);
    return answer ? answer->text : QString();
}

bool JudgmentEditorModel::editable(const JudgmentDraft &draft, bool isWorking)
{
    return !isWorking && !draft.submittedAt;
}

QString JudgmentEditorModel::counterText(const QString &text)
{
    const int count = TextMetrics::graphemeCount(text);
    if (count < counterFrom)
        return {};
    return QStringLiteral("%1 / 6,000").arg(count);
}

QVariantList JudgmentEditorModel::chips(const JudgmentDraft &draft)
{
    QVariantList chips;
    const JudgmentAnswer *answer = currentAnswer(draft);
    if (!answer)
        return chips;
    for (qsizetype i = 0; i < answer->pins.size(); ++i) {
        const int number = int(i) + 1;
        chips.append(QVariantMap{{QStringLiteral("number"), number},
                                 {QStringLiteral("tooltip"), QStringLiteral("Remove highlighted detail %1").arg(number)},
                                 {QStringLiteral("accessibleName"), QStringLiteral("Remove detail %1").arg(number)},
                                 {QStringLiteral("pinID"), answer->pins[i].id.toString(QUuid::WithoutBraces)},
                                 {QStringLiteral("id"), answer->pins[i].id.toString(QUuid::WithoutBraces)},
                                 {QStringLiteral("x"), answer->pins[i].x},
                                 {QStringLiteral("y"), answer->pins[i].y}});
    }
    return chips;
}

QVariantList JudgmentEditorModel::verdictChoices(const JudgmentDraft &draft)
{
    QVariantList choices;
    for (const JudgmentVerdict verdict : JudgmentVerdicts::all()) {
        choices.append(QVariantMap{{QStringLiteral("rawValue"), JudgmentVerdicts::rawValue(verdict)},
                                   {QStringLiteral("label"), JudgmentVerdicts::label(verdict)},
                                   {QStringLiteral("explanation"), JudgmentVerdicts::explanation(verdict)},
                                   {QStringLiteral("symbol"), JudgmentVerdicts::symbolName(verdict)},
                                   {QStringLiteral("selected"), draft.verdict == verdict}});
    }
    return choices;
}

void JudgmentEditorModel::setStore(JudgmentStore *store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &JudgmentStore::draftChanged, this, &JudgmentEditorModel::changed);
        connect(m_store, &JudgmentStore::isWorkingChanged, this, &JudgmentEditorModel::changed);
    }
    Q_EMIT storeChanged();
    Q_EMIT changed();
}

void JudgmentEditorModel::setPointing(bool pointing)
{
    if (pointing == m_pointing)
        return;
    m_pointing = pointing;
    Q_EMIT pointingChanged();
}

const JudgmentDraft *JudgmentEditorModel::draft() const
{
    return m_store && m_store->draft() ? &*m_store->draft() : nullptr;
}

QString JudgmentEditorModel::text() const
{
    return draft() ? routedText(*draft()) : QString();
}

bool JudgmentEditorModel::editable() const
{
    return draft() && editable(*draft(), m_store->isWorking());
}

QString JudgmentEditorModel::placeholder() const
{
    if (draft() && draft()->pendingFollowupID)
        return QStringLiteral("Your answer\u2026");
    if (draft() && draft()->step >= JudgmentDraft::verdictStep)
        return QStringLiteral("Optional final thought\u2026");
    return QStringLiteral("Your perspective\u2026");
}

int JudgmentEditorModel::minimumHeight() const
{
    if (draft() && draft()->pendingFollowupID)
        return 140;
    if (draft() && draft()->step >= JudgmentDraft::verdictStep)
        return 85;
    return 180;
}

QString JudgmentEditorModel::accessibleName() const
{
    const bool verdictNote = draft() && !draft()->pendingFollowupID && draft()->step == JudgmentDraft::verdictStep;
    return verdictNote ? QStringLiteral("Final thought") : QStringLiteral("Your response");
}

QString JudgmentEditorModel::question() const
{
    const JudgmentAnswer *answer = draft() ? currentAnswer(*draft()) : nullptr;
    return answer ? JudgmentPrompts::question(answer->prompt) : JudgmentVerdicts::question();
}

QString JudgmentEditorModel::hint() const
{
    const JudgmentAnswer *answer = draft() ? currentAnswer(*draft()) : nullptr;
    return answer ? JudgmentPrompts::hint(answer->prompt) : QString();
}

QString JudgmentEditorModel::answerText() const
{
    const JudgmentAnswer *answer = draft() ? currentAnswer(*draft()) : nullptr;
    return answer ? answer->text : QString();
}

QString JudgmentEditorModel::followupQuestion() const
{
    const std::optional<JudgmentFollowup> followup = draft() ? draft()->pendingFollowup() : std::nullopt;
    return followup ? followup->question : QString();
}

QVariantList JudgmentEditorModel::chips() const
{
    return draft() ? chips(*draft()) : QVariantList();
}

QVariantList JudgmentEditorModel::verdictChoices() const
{
    return verdictChoices(draft() ? *draft() : JudgmentDraft());
}

QString JudgmentEditorModel::pointingButtonText() const
{
    return m_pointing ? QStringLiteral("Cancel pointing") : QStringLiteral("Point to a detail");
}

QString JudgmentEditorModel::pointingHint() const
{
    return m_pointing ? QStringLiteral("Click the image to highlight the detail you mean. Esc cancels.")
                      : QStringLiteral("Optional: show which part of the design your answer refers to.");
}

bool JudgmentEditorModel::edit(const QString &typed)
{
    if (!m_store)
        return false;
    if (typed != text())
        m_store->updateText(typed);
    return text() != typed;
}

void JudgmentEditorModel::placePin(double x, double y)
{
    if (m_store)
        m_store->addPin(x, y);
    setPointing(false);
}

void JudgmentEditorModel::removePin(const QString &pinID)
{
    if (m_store)
        m_store->removePinNamed(pinID);
}

void JudgmentEditorModel::chooseVerdict(const QString &rawValue)
{
    if (m_store)
        m_store->chooseVerdictNamed(rawValue);
}
