#pragma once

#include "JudgmentDraft.h"

#include <QMetaType>
#include <QString>
#include <qqmlintegration.h>

// The open judgment as the screens read it: a value made from the store's draft each time it
// changes (empty when there is none).
class JudgmentDraftState
{
    Q_GADGET
    QML_VALUE_TYPE(judgmentDraftState)
    Q_PROPERTY(bool exists READ exists CONSTANT)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(int step READ step CONSTANT)
    Q_PROPERTY(bool isVerdictStep READ isVerdictStep CONSTANT)
    Q_PROPERTY(QString prompt READ prompt CONSTANT)
    Q_PROPERTY(QString question READ question CONSTANT)
    Q_PROPERTY(QString stepLabel READ stepLabel CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString designID READ designID CONSTANT)
    Q_PROPERTY(QString designName READ designName CONSTANT)
    Q_PROPERTY(QString screenshotPath READ screenshotPath CONSTANT)
    Q_PROPERTY(QString source READ source CONSTANT)
    Q_PROPERTY(QString verdict READ verdict CONSTANT)
    Q_PROPERTY(QString verdictNote READ verdictNote CONSTANT)
    Q_PROPERTY(bool isSubmitted READ isSubmitted CONSTANT)
    Q_PROPERTY(bool isComplete READ isComplete CONSTANT)
    Q_PROPERTY(bool hasPendingFollowup READ hasPendingFollowup CONSTANT)
    Q_PROPERTY(QString followupQuestion READ followupQuestion CONSTANT)
    Q_PROPERTY(int followupCount READ followupCount CONSTANT)

public:
    JudgmentDraftState() = default;
    explicit JudgmentDraftState(std::optional<JudgmentDraft> draft);

    bool exists() const { return m_draft.has_value(); }
    QString id() const;
    int step() const { return m_draft ? m_draft->step : 0; }
    bool isVerdictStep() const { return m_draft && m_draft->step >= JudgmentDraft::verdictStep; }
    // The raw value, question, label and hint of the step's prompt (empty at the verdict step).
    QString prompt() const;
    QString question() const;
    QString stepLabel() const;
    QString hint() const;
    // What the editor shows: the pending follow-up's answer, the verdict note or the step's answer.
    QString text() const;
    QString designID() const;
    QString designName() const { return m_draft ? m_draft->design.name : QString(); }
    QString screenshotPath() const { return m_draft ? m_draft->design.screenshotPath : QString(); }
    QString source() const { return m_draft ? m_draft->source : QString(); }
    QString verdict() const;
    QString verdictNote() const { return m_draft ? m_draft->verdictNote : QString(); }
    bool isSubmitted() const { return m_draft && m_draft->submittedAt; }
    bool isComplete() const { return m_draft && m_draft->isComplete(); }
    bool hasPendingFollowup() const { return m_draft && m_draft->pendingFollowup(); }
    QString followupQuestion() const;
    int followupCount() const { return m_draft ? m_draft->followupCount() : 0; }

    friend bool operator==(const JudgmentDraftState &, const JudgmentDraftState &) = default;

private:
    std::optional<JudgmentPrompt> currentPrompt() const;

    std::optional<JudgmentDraft> m_draft;
};

Q_DECLARE_METATYPE(JudgmentDraftState)
