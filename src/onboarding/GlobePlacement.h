#pragma once

#include "GlobeVector.h"

#include <QPointF>
#include <QSizeF>

// Where one tile of the welcome globe is drawn in the current frame: its centre in the view,
// its size, its depth (the rotated anchor's z: −1 far side, 0 rim, +1 nearest) and the rotated
// anchor itself.
struct GlobePlacement
{
    QPointF center;
    QSizeF size;
    double depth = 0;
    GlobeVector projected;
    // The perspective factor 3.4 / (3.4 − z) the size was scaled by.
    double scale = 1;
};
