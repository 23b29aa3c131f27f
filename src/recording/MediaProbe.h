#pragma once

#include <QSize>

// What a movie file says about itself: its length and the size of its first video stream
// (empty when it has none or gives none).
struct MediaProbe
{
    double seconds = 0;
    QSize size;
};
