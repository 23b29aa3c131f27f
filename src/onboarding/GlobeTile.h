#pragma once

#include "GlobeVector.h"

#include <QImage>

// One thumbnail slot of the welcome globe: its number (0 … 29), picture and fixed point on the
// unit sphere.
struct GlobeTile
{
    int id = 0;
    QImage image;
    GlobeVector anchor;
};
