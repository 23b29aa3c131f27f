#include "JudgmentDraftState.h"

#include "UuidText.h"

JudgmentDraftState::JudgmentDraftState(std::optional<JudgmentDraft> draft)
    : m_draft(std::move(draft))
{
}

QString JudgmentDraftState::id() const
{
    return m_draft ? UuidText::upper(m_draft->id) : QString();
}

QString JudgmentDraftState::designID() const
{
    return m_draft ? UuidText::upper(m_draft->design.id) : QString();
}

std::optional<JudgmentPrompt> JudgmentDraftState::currentPrompt() const
{
    if (!m_draft || m_draft->step < 0 || m_draft->step >= m_draft->answers.size())
        return std::nullopt;
    return m_draft->answers[m_draft->step].prompt;
}

QString JudgmentDraftState::prompt() const
{
    const std::optional<JudgmentPrompt> current = currentPrompt();
    return current ? JudgmentPrompts::rawValue(*current) : QString();
}

QString JudgmentDraftState::question() const
{
    const std::optional<JudgmentPrompt> current = currentPrompt();
    return current ? JudgmentPrompts::question(*current) : JudgmentVerdicts::question();
}

QString JudgmentDraftState::stepLabel() const
{
    const std::optional<JudgmentPrompt> current = currentPrompt();
    return current ? JudgmentPrompts::stepLabel(*current) : QString();
}

QString JudgmentDraftState::hint() const
{
    const std::optional<JudgmentPrompt> current = currentPrompt();
    return current ? JudgmentPrompts::hint(*current) : QString();
}

QString JudgmentDraftState::text() const
{
    if (!m_draft)
        return {};
    if (const std::optional<JudgmentFollowup> pending = m_draft->pendingFollowup())
        return pending->answer;
    if (!currentPrompt())
        return m_draft->verdictNote;
    return m_draft->answers[m_draft->step].text;
}

QString JudgmentDraftState::verdict() const
{
    return m_draft && m_draft->verdict ? JudgmentVerdicts::rawValue(*m_draft->verdict) : QString();
}

QString JudgmentDraftState::followupQuestion() const
{
    const std::optional<JudgmentFollowup> pending = m_draft ? m_draft->pendingFollowup() : std::nullopt;
    return pending ? pending->question : QString();
}
