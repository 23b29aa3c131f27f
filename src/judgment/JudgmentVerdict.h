#pragma once

#include <QList>
#include <QString>

#include <optional>

// The four verdicts a judgment ends with, in the order they are offered.
enum class JudgmentVerdict { shipIt, shipWithTweaks, needsWork, wouldntShip };

namespace JudgmentVerdicts {

const QList<JudgmentVerdict> &all();
// "ship_it", "ship_with_tweaks", "needs_work", "wouldnt_ship" (JSON and the interview row).
QString rawValue(JudgmentVerdict verdict);
std::optional<JudgmentVerdict> fromRawValue(const QString &raw);
// "Ship it", "Ship with tweaks", "Needs work", "Wouldn’t ship".
QString label(JudgmentVerdict verdict);
// The glyph name of the verdict's symbol.
QString symbolName(JudgmentVerdict verdict);
// One line that explains the verdict.
QString explanation(JudgmentVerdict verdict);
// The question of the verdict step: "Would you ship this?".
QString question();

} // namespace JudgmentVerdicts
