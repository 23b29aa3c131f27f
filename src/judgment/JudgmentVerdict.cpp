#include "JudgmentVerdict.h"

namespace {

struct VerdictTexts
{
    JudgmentVerdict verdict;
    const char *raw;
    const char *label;
    const char *symbol;
    const char *explanation;
};

constexpr VerdictTexts verdictTexts[] = {
    {JudgmentVerdict::shipIt, "ship_it", "Ship it", "checkmark.circle", "This holds up as it is."},
    {JudgmentVerdict::shipWithTweaks, "ship_with_tweaks", "Ship with tweaks", "slider.horizontal.3",
     "A few considered changes first."},
    {JudgmentVerdict::needsWork, "needs_work", "Needs work", "wrench.adjustable", "There are important problems to solve."},
    {JudgmentVerdict::wouldntShip, "wouldnt_ship", "Wouldn\u2019t ship", "xmark.circle", "I\u2019d take a different direction."},
};

const VerdictTexts &textsOfVerdict(JudgmentVerdict verdict)
{
    return verdictTexts[int(verdict)];
}

} // namespace

namespace JudgmentVerdicts {

const QList<JudgmentVerdict> &all()
{
    static const QList<JudgmentVerdict> verdicts{JudgmentVerdict::shipIt, JudgmentVerdict::shipWithTweaks,
                                                 JudgmentVerdict::needsWork, JudgmentVerdict::wouldntShip};
    return verdicts;
}

QString rawValue(JudgmentVerdict verdict)
{
    return QString::fromLatin1(textsOfVerdict(verdict).raw);
}

std::optional<JudgmentVerdict> fromRawValue(const QString &raw)
{
    for (const VerdictTexts &entry : verdictTexts) {
        if (raw == QLatin1String(entry.raw))
            return entry.verdict;
    }
    return std::nullopt;
}

QString label(JudgmentVerdict verdict)
{
    return QString::fromUtf8(textsOfVerdict(verdict).label);
}

QString symbolName(JudgmentVerdict verdict)
{
    return QString::fromUtf8(textsOfVerdict(verdict).symbol);
}

QString explanation(JudgmentVerdict verdict)
{
    return QString::fromUtf8(textsOfVerdict(verdict).explanation);
}

QString question()
{
    return QStringLiteral("Would you ship this?");
}

} // namespace JudgmentVerdicts
