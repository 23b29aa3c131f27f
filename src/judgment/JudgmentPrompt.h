#pragma once

#include <QList>
#include <QString>

#include <optional>

// The four fixed prompts of a judgment, in the order they are answered: answer i of a draft
// belongs to the i-th prompt.
enum class JudgmentPrompt { intent, positive, counterfactual, restraint };

namespace JudgmentPrompts {

// Every prompt in answering order.
const QList<JudgmentPrompt> &all();
// "intent", "positive", "counterfactual", "restraint" (JSON and turn roles).
QString rawValue(JudgmentPrompt prompt);
std::optional<JudgmentPrompt> fromRawValue(const QString &raw);
// "What is this screen trying to do?"…
QString question(JudgmentPrompt prompt);
// "Intent", "What works"…
QString stepLabel(JudgmentPrompt prompt);
// One line of guidance shown with the question.
QString hint(JudgmentPrompt prompt);

} // namespace JudgmentPrompts
