#include "JudgmentPrompt.h"

namespace {

struct PromptTexts
{
    JudgmentPrompt prompt;
    const char *raw;
    const char *question;
    const char *stepLabel;
    const char *hint;
};

constexpr PromptTexts promptTexts[] = {
    {JudgmentPrompt::intent, "intent", "What is this screen trying to do?", "Intent",
     "Think about the person using it and the action they need to take."},
    {JudgmentPrompt::positive, "positive", "What is working well?", "What works",
     "Point to a specific choice and explain why it helps."},
    {JudgmentPrompt::counterfactual, "counterfactual", "What would you change?", "What to change",
     "Choose one improvement. What would it make easier?"},
    {JudgmentPrompt::restraint, "restraint", "What would you not touch?", "What to keep",
     "Good judgment includes knowing what to leave alone."},
};

const PromptTexts &textsOfPrompt(JudgmentPrompt prompt)
{
    return promptTexts[int(prompt)];
}

} // namespace

namespace JudgmentPrompts {

const QList<JudgmentPrompt> &all()
{
    static const QList<JudgmentPrompt> prompts{JudgmentPrompt::intent, JudgmentPrompt::positive,
                                               JudgmentPrompt::counterfactual, JudgmentPrompt::restraint};
    return prompts;
}

QString rawValue(JudgmentPrompt prompt)
{
    return QString::fromLatin1(textsOfPrompt(prompt).raw);
}

std::optional<JudgmentPrompt> fromRawValue(const QString &raw)
{
    for (const PromptTexts &entry : promptTexts) {
        if (raw == QLatin1String(entry.raw))
            return entry.prompt;
    }
    return std::nullopt;
}

QString question(JudgmentPrompt prompt)
{
    return QString::fromUtf8(textsOfPrompt(prompt).question);
}

QString stepLabel(JudgmentPrompt prompt)
{
    return QString::fromUtf8(textsOfPrompt(prompt).stepLabel);
}

QString hint(JudgmentPrompt prompt)
{
    return QString::fromUtf8(textsOfPrompt(prompt).hint);
}

} // namespace JudgmentPrompts
