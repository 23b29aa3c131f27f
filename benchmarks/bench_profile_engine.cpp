// The profile engine's computed views over a large library: design insights (designs plus as
// many rated designs), the palette clustering inside them, and the preference spectrum, at 500
// and 5,000 designs. Everything runs on the calling thread, so the figures are for one core.
#include "InsightPalette.h"
#include "VorlaInsights.h"
#include "VorlaSpectrum.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cstdio>

namespace {

const QStringList families{"Inter", "'SF Pro Display', -apple-system", "Georgia", "IBM Plex Sans", "sans-serif"};
const QStringList weights{"400", "500 medium", "600", "700 bold", "bold"};
const QStringList densities{"sparse", "balanced", "dense", "comfortable"};
const QStringList layouts{"bento_grid", "single-column", "list", "hero", "split"};
const QStringList lightness{"dark", "light", "balanced"};
const QStringList tagPool{"minimal", "dark-mode", "pricing", "dashboard", "cards", "editorial", "playful",
                          "brutalist", "glass", "ui", "onboarding", "charts", "forms", "gradient"};

QString pick(QRandomGenerator &random, const QStringList &list)
{
    return list.at(int(random.bounded(quint32(list.size()))));
}

// Colours anywhere in the RGB cube: the worst case for clustering (most clusters).
QString randomHex(QRandomGenerator &random)
{
    return QStringLiteral("#%1").arg(random.bounded(0x1000000u), 6, 16, QLatin1Char('0'));
}

QJsonObject tokens(QRandomGenerator &random, int i)
{
    QJsonArray colors;
    for (int c = 0; c < 6; ++c)
        colors.append(QJsonObject{{"hex", randomHex(random)}, {"role", c == 0 ? "background" : "accent"}});
    QJsonObject colorAnalysis{{"lightness", pick(random, lightness)},
                              {"saturationProfile", "muted"},
                              {"contrastLevel", i % 3 ? "aa" : "aaa"}};
    if (i % 2) {
        QJsonArray palette;
        for (int c = 0; c < 5; ++c)
            palette.append(QJsonObject{{"hex", randomHex(random)}, {"percentage", int(random.bounded(40u)) + 1}});
        colorAnalysis.insert("dominantPalette", palette);
    }
    return {{"colors", colors},
            {"borderRadius", QString::number(random.bounded(24u)) + "px"},
            {"shadow", i % 4 ? "0 2px 8px rgba(0,0,0,0.2)" : "none"},
            {"fontWeight", pick(random, weights)},
            {"suggestedTags", QJsonArray{pick(random, tagPool), pick(random, tagPool), pick(random, tagPool)}},
            {"typography", QJsonObject{{"dominantFamily", pick(random, families)}, {"dominantWeight", pick(random, weights)}}},
            {"composition", QJsonObject{{"layoutType", pick(random, layouts)}, {"density", pick(random, densities)}}},
            {"colorAnalysis", colorAnalysis}};
}

QList<VorlaInsights::Reference> references(int designs)
{
    QRandomGenerator random(20240501);
    QList<VorlaInsights::Reference> list;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    // The designs and as many rated designs, each with tokens, tags and evidence.
    for (int i = 0; i < 2 * designs; ++i) {
        VorlaInsights::Reference r;
        r.tokens = DesignTokens::decode(tokens(random, i)).value_or(DesignTokens());
        if (i % 5 == 0)
            r.tags = {pick(random, tagPool), pick(random, tagPool)};
        r.evidence = VorlaEvidence{QUuid::createUuid(), QString("Design %1").arg(i), QString("u/%1.png").arg(i), std::nullopt};
        r.isFavorite = i % 7 == 0;
        r.date = start.addSecs(i * 60);
        list.append(r);
    }
    return list;
}

template<typename F>
double bestOf(int runs, F work)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main()
{
    std::printf("%-8s %14s %14s %18s %14s\n", "designs", "references", "insights ms", "palette ms", "spectrum ms");
    for (const int designs : {500, 5000}) {
        const QList<VorlaInsights::Reference> list = references(designs);
        QList<const DesignTokens *> tokenList;
        for (const VorlaInsights::Reference &r : list)
            tokenList.append(&*r.tokens);

        int keep = 0;
        const double insights = bestOf(3, [&] { keep += VorlaInsights::build(list).analyzed; });
        const double palette = bestOf(3, [&] { keep += int(InsightPalette::swatches(tokenList).neutrals.size()); });
        // One spectrum per design: the monthly history builds one per month, so this is far more.
        const double spectrum = bestOf(3, [&] {
            for (int i = 0; i < designs; ++i) {
                const VorlaSpectrum s({{"minimal_maximal", 0.3 - i * 1e-4}, {"sparse_dense", -0.2}, {"warm_cool", 0.05}},
                                      {{"minimal_maximal", 0.9}, {"sparse_dense", 0.3}});
                keep += s.swipesNeeded;
            }
        });
        std::printf("%-8d %14lld %14.1f %18.1f %14.2f\n", designs, qint64(list.size()), insights, palette, spectrum);
        if (keep == -1)
            std::printf("\n");
    }
    std::printf("target: insights under 200 ms at 5,000 designs on one core\n");
    return 0;
}
