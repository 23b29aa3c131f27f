#pragma once

#include "JudgmentDraft.h"

#include <QTimeZone>

// A judgment draft with fixed ids and dates, for the judgment tests.
namespace JudgmentFixtures {

inline QUuid id(int n)
{
    return QUuid(QStringLiteral("3F2504E0-4F89-11D3-9A0C-%1").arg(n, 12, 16, QLatin1Char('0')));
}

inline const QUuid owner{QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A")};

// 2001-01-01T00:00:00Z plus `seconds`.
inline QDateTime at(double seconds)
{
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).addMSecs(qint64(seconds * 1000));
}

inline JudgmentDesign design()
{
    return {id(0xD1), QStringLiteral("Checkout"), QStringLiteral("a/b.png"), QStringLiteral("Commerce"), std::nullopt};
}

// A draft of `owner` made at 100 s, every id fixed, all four answers empty.
inline JudgmentDraft draft()
{
    JudgmentDraft d = JudgmentDraft::make(owner, design(), JudgmentConsent{false, true, true, false}, QStringLiteral("rate"), at(100));
    d.id = id(0xA0);
    d.verdictTurnID = id(0xF0);
    for (int i = 0; i < d.answers.size(); ++i)
        d.answers[i].id = id(0xA1 + i);
    return d;
}

// The draft with every answer written and a verdict.
inline JudgmentDraft finishedDraft()
{
    JudgmentDraft d = draft();
    const QStringList texts{QStringLiteral("Buy"), QStringLiteral("Clear total"), QStringLiteral("Fix nav"), QStringLiteral("Colours")};
    for (int i = 0; i < d.answers.size(); ++i)
        d.answers[i].text = texts[i];
    d.step = JudgmentDraft::verdictStep;
    d.verdict = JudgmentVerdict::shipWithTweaks;
    return d;
}

} // namespace JudgmentFixtures
