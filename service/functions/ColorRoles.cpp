#include "ColorRoles.h"

#include <algorithm>
#include <cmath>

namespace {

// The text must be readable on the background to be called text.
constexpr double minTextContrast = 3.0;
constexpr double minTextShare = 0.004;
constexpr double surfaceShare = 0.03;
constexpr double nearLightness = 0.15;
// Hues this far apart (degrees) read as two colours.
constexpr double distinctHue = 35.0;

double hueGap(double x, double y)
{
    const double gap = std::fabs(x - y);
    return std::min(gap, 360.0 - gap);
}

bool colorful(const PaletteCluster &cluster)
{
    return cluster.chroma() >= ColorRoles::colorfulChroma;
}

int roleOrder(const QString &role)
{
    static const QStringList order{QStringLiteral("background"), QStringLiteral("surface"), QStringLiteral("text"),
                                   QStringLiteral("primary"),    QStringLiteral("secondary"), QStringLiteral("accent"),
                                   QStringLiteral("border"),     QStringLiteral("muted")};
    return int(order.indexOf(role));
}

qsizetype textIndex(const QList<PaletteCluster> &clusters)
{
    qsizetype best = -1;
    double bestScore = 0;
    for (qsizetype i = 1; i < clusters.size(); ++i) {
        const double contrast = PaletteClustering::contrastRatio(clusters[i].color, clusters[0].color);
        if (contrast < minTextContrast || clusters[i].share < minTextShare)
            continue;
        // Greys are preferred: coloured text is rarer than coloured buttons.
        const double score = contrast * (colorful(clusters[i]) ? 0.5 : 1.0);
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

// Vivid groups by how much colour they bring: area times chroma.
QList<qsizetype> colorfulByWeight(const QList<PaletteCluster> &clusters, const QList<QString> &roles)
{
    QList<qsizetype> indexes;
    for (qsizetype i = 1; i < clusters.size(); ++i) {
        if (roles[i].isEmpty() && colorful(clusters[i]))
            indexes.append(i);
    }
    std::stable_sort(indexes.begin(), indexes.end(), [&](qsizetype x, qsizetype y) {
        return clusters[x].share * clusters[x].chroma() > clusters[y].share * clusters[y].chroma();
    });
    return indexes;
}

void assignColorful(const QList<PaletteCluster> &clusters, QList<QString> &roles)
{
    const QList<qsizetype> vivid = colorfulByWeight(clusters, roles);
    if (vivid.isEmpty())
        return;
    roles[vivid.first()] = QStringLiteral("primary");
    const double primaryHue = clusters[vivid.first()].hue();
    bool accentTaken = false;
    for (qsizetype i : vivid.mid(1)) {
        if (!accentTaken && hueGap(clusters[i].hue(), primaryHue) >= distinctHue) {
            roles[i] = QStringLiteral("accent");
            accentTaken = true;
        } else {
            roles[i] = QStringLiteral("secondary");
        }
    }
}

void assignNeutrals(const QList<PaletteCluster> &clusters, QList<QString> &roles)
{
    for (qsizetype i = 1; i < clusters.size(); ++i) {
        if (!roles[i].isEmpty())
            continue;
        const bool nearBackground = std::fabs(clusters[i].lightness - clusters[0].lightness) < nearLightness;
        if (nearBackground)
            roles[i] = clusters[i].share >= surfaceShare ? QStringLiteral("surface") : QStringLiteral("border");
        else
            roles[i] = QStringLiteral("muted");
    }
}

} // namespace

namespace ColorRoles {

QList<RoledColor> assign(const QList<PaletteCluster> &clusters, int maxColors)
{
    if (clusters.isEmpty())
        return {};
    QList<QString> roles(clusters.size());
    roles[0] = QStringLiteral("background");
    if (const qsizetype text = textIndex(clusters); text > 0)
        roles[text] = QStringLiteral("text");
    assignColorful(clusters, roles);
    assignNeutrals(clusters, roles);

    QList<RoledColor> colors;
    for (qsizetype i = 0; i < clusters.size(); ++i)
        colors.append({clusters[i], roles[i]});
    // By role, then by area: the background first, the smallest muted grey last.
    std::stable_sort(colors.begin(), colors.end(),
                     [](const RoledColor &x, const RoledColor &y) { return roleOrder(x.role) < roleOrder(y.role); });
    if (colors.size() > maxColors)
        colors.resize(maxColors);
    return colors;
}

std::optional<RoledColor> find(const QList<RoledColor> &colors, const QString &role)
{
    const auto found = std::find_if(colors.begin(), colors.end(), [&](const RoledColor &c) { return c.role == role; });
    if (found == colors.end())
        return std::nullopt;
    return *found;
}

} // namespace ColorRoles
