#pragma once

#include "SwipeDirection.h"

#include <QPointF>
#include <QString>

#include <optional>

// Where a dragged rating card is heading, from its displacement (w right, h down, in points).
namespace SwipeGeometry {

// The rating the card leans towards: right (green), left (red), up (amber) or none (clear).
std::optional<SwipeDirection> tint(QPointF offset);
// "Love it", "Don’t like", "It’s OK" or the empty text.
QString ratingLabel(QPointF offset);
// The rating a drag released at `translation` gives; none: the card snaps back.
std::optional<SwipeDirection> release(QPointF translation);
// Where a card displaced by `offset` flies to.
QPointF flyOffTarget(SwipeDirection direction, QPointF offset);
// Degrees of tilt: 15 at a 300-point drag to the right; 0 with reduce motion.
double rotation(QPointF offset, bool reduceMotion);
// Opacity of the tint layer, 0 to 0.4.
double tintOpacity(QPointF offset);

} // namespace SwipeGeometry
