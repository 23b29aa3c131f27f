#pragma once

#include "PaletteClustering.h"

#include <QList>
#include <QString>

#include <optional>

// A palette group with the part it plays in the design.
struct RoledColor
{
    PaletteCluster cluster;
    QString role; // background, surface, text, primary, secondary, accent, border, muted
};

// Roles from area, lightness and saturation: the largest group is the background; the
// neutral group of strongest contrast with it is the text; vivid groups are primary, then
// accent (a clearly different hue) and secondary; neutral groups near the background are
// surfaces (large) or borders (small); the rest are muted.
namespace ColorRoles {

// Chroma (OKLab) from which a colour reads as a colour rather than a grey.
inline constexpr double colorfulChroma = 0.06;

QList<RoledColor> assign(const QList<PaletteCluster> &clusters, int maxColors = 8);
// The first colour with that role.
std::optional<RoledColor> find(const QList<RoledColor> &colors, const QString &role);

} // namespace ColorRoles
