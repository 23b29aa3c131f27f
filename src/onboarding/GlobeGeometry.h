#pragma once

#include "GlobePlacement.h"
#include "GlobeRotation.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

// The fixed places of the welcome globe's tiles on the unit sphere and their projection into
// the view: a sphere of radius R points around a centre, seen from 3.4 radii away.
namespace GlobeGeometry {

inline constexpr int tileCount = 30;
inline constexpr double goldenAngle = 2.399963229728653; // π · (3 − √5)
inline constexpr double cameraDistance = 3.4;
inline constexpr double tileSizeFactor = 0.36;
inline constexpr double minimumAspect = 0.5;
inline constexpr double maximumAspect = 1.8;

// n points spread evenly from just below the north pole to just above the south pole.
QList<GlobeVector> fibonacciSphere(int count);
// fibonacciSphere(30), made once.
const QList<GlobeVector> &anchors();

// The width / height of a picture clamped to 0.5 … 1.8 (a height below 1 counts as 1).
double clampedAspect(const QSizeF &imageSize);
// Where the tile at `anchor` with a picture of `imageSize` shows for `orientation`.
GlobePlacement placement(const GlobeVector &anchor, const QSizeF &imageSize, double radius, QPointF center,
                         const GlobeRotation &orientation);

} // namespace GlobeGeometry
