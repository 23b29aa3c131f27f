#include "VorlaSpectrum.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double balancedBelow = 0.08;
constexpr double slightBelow = 0.2;
constexpr double leansBelow = 0.4;
constexpr double confidentFrom = 0.5;
constexpr double confidencePerRating = 0.02;

double clampedConfidence(const QHash<QString, double> &confidence, const QString &key)
{
    const double c = confidence.value(key, 0.0);
    if (std::isnan(c) || c < 0)
        return 0;
    return std::min(c, 1.0);
}

} // namespace

const QList<VorlaSpectrum::AxisDefinition> &VorlaSpectrum::axes()
{
    static const QList<AxisDefinition> table{
        {QStringLiteral("minimal_maximal"), QStringLiteral("Detail"), {QStringLiteral("Minimal"), QStringLiteral("Rich")}},
        {QStringLiteral("sparse_dense"), QStringLiteral("Density"), {QStringLiteral("Airy"), QStringLiteral("Dense")}},
        {QStringLiteral("flat_elevated"), QStringLiteral("Depth"), {QStringLiteral("Flat"), QStringLiteral("Elevated")}},
        {QStringLiteral("playful_serious"), QStringLiteral("Corners"), {QStringLiteral("Sharp"), QStringLiteral("Rounded")}},
        {QStringLiteral("bold_subtle"), QStringLiteral("Type weight"), {QStringLiteral("Light"), QStringLiteral("Bold")}},
        {QStringLiteral("warm_cool"), QStringLiteral("Color temperature"), {QStringLiteral("Cool"), QStringLiteral("Warm")}},
    };
    return table;
}

QString VorlaSpectrum::verdict(double value, const QString &negativePole, const QString &positivePole)
{
    const QString pole = (value < 0 ? negativePole : positivePole).toLower();
    const double magnitude = std::abs(value);
    if (magnitude < balancedBelow)
        return QStringLiteral("Balanced");
    if (magnitude < slightBelow)
        return QStringLiteral("Slightly ") + pole;
    if (magnitude < leansBelow)
        return QStringLiteral("Leans ") + pole;
    return QStringLiteral("Strongly ") + pole;
}

VorlaSpectrum::VorlaSpectrum(const QHash<QString, double> &dimensions, const QHash<QString, double> &confidence)
{
    for (const AxisDefinition &definition : axes()) {
        const auto found = dimensions.constFind(definition.key);
        if (found == dimensions.cend() || !std::isfinite(*found))
            continue;
        Axis axis;
        axis.key = definition.key;
        axis.title = definition.title;
        axis.poles = definition.poles;
        axis.value = *found;
        axis.confidence = clampedConfidence(confidence, definition.key);
        axis.strength = std::min(2 * std::abs(axis.value), 1.0);
        axis.verdict = verdict(axis.value, definition.poles.first, definition.poles.second);
        if (axis.confidence < confidentFrom) {
            const double needed = std::ceil((confidentFrom - axis.confidence) / confidencePerRating);
            swipesNeeded = std::max(swipesNeeded, int(needed));
            weak.append(axis);
        } else if (std::abs(axis.value) < balancedBelow) {
            balanced.append(axis);
        } else {
            clear.append(axis);
        }
    }
    std::stable_sort(clear.begin(), clear.end(),
                     [](const Axis &a, const Axis &b) { return std::abs(a.value) > std::abs(b.value); });
}
