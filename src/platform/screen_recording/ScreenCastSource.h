#pragma once

#include <QRect>
#include <QSize>

// The picture of a desktop portal's screen cast (Wayland): the PipeWire remote's descriptor and
// the node of the chosen stream. The stream's frames are first brought to `frameSize` pixels;
// `crop` (pixels of that frame) is the part recorded, empty for the whole frame. An empty
// `frameSize` leaves the frames at the size the desktop sends.
struct ScreenCastSource
{
    int fd = -1;
    uint nodeId = 0;
    QSize frameSize;
    QRect crop;
};
