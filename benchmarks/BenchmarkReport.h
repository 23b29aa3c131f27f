#pragma once

// The one line per figure that scripts/bench gathers into its table, printed next to a
// benchmark's own words:
//
//   BENCH<TAB>row<TAB>figure<TAB>target or anchor<TAB>met | missed | anchor | figure
//
// `row` names the measurement ("bench_rate_deck rating"), `figure` is what was measured
// ("p99 9.1 ms, longest 14.2 ms, 0 of 2,100 over 16 ms"), the third field the target it is held
// to or, for an anchor, what it stands for.

#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace BenchmarkReport {

enum class Verdict { met, missed, anchor, figure };

inline const char *verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::met:
        return "met";
    case Verdict::missed:
        return "MISSED";
    case Verdict::anchor:
        return "anchor";
    case Verdict::figure:
        break;
    }
    return "figure";
}

inline void line(const QString &row, const QString &figure, const QString &target, Verdict verdict)
{
    std::printf("BENCH\t%s\t%s\t%s\t%s\n", qPrintable(row), qPrintable(figure), qPrintable(target), verdictText(verdict));
    std::fflush(stdout);
}

// A figure held to a target.
inline void result(const QString &row, const QString &figure, const QString &target, bool met)
{
    line(row, figure, target, met ? Verdict::met : Verdict::missed);
}

// A figure another one is compared with.
inline void anchor(const QString &row, const QString &figure, const QString &standsFor)
{
    line(row, figure, standsFor, Verdict::anchor);
}

// A figure with no target of its own.
inline void figure(const QString &row, const QString &figure)
{
    line(row, figure, QStringLiteral("-"), Verdict::figure);
}

// After "N of M frames over 16 ms": " (K of them over 16 ms on the CPU)", where K frames took over
// 16 ms of the GUI thread's time on the CPU and the others over 16 ms only with the time the
// thread waited for a core (a busy machine) or a lock; nothing when no frame was over.
inline QString overOnTheCpu(qsizetype over, const std::vector<double> &cpuMs, double budgetMs = 16)
{
    if (over == 0 || cpuMs.empty())
        return {};
    const auto onTheCpu = std::count_if(cpuMs.begin(), cpuMs.end(), [budgetMs](double ms) { return ms > budgetMs; });
    return QStringLiteral(" (%1 of them over 16 ms on the CPU)").arg(onTheCpu);
}

// "3.2 ms"
inline QString ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 2 : 1) + QStringLiteral(" ms");
}

} // namespace BenchmarkReport
