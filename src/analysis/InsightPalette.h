#pragma once

#include "DesignTokens.h"
#include "VorlaInsights.h"

#include <QList>

// The recurring colours of a set of designs: each design's palette (its dominant palette with
// percentages, else its colour tokens) weighs 1 in all; colours closer than 28 in RGB join the
// first such cluster; clusters become neutral or accent swatches by their HSL saturation.
namespace InsightPalette {

struct Swatches
{
    QList<VorlaInsights::Swatch> neutrals; // up to 5, heaviest first
    QList<VorlaInsights::Swatch> accents;  // up to 5 above 1 %, heaviest first
};

// Shares are of the number of designs given.
Swatches swatches(const QList<const DesignTokens *> &designs);

} // namespace InsightPalette
