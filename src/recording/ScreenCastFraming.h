#pragma once

#include "CaptureTarget.h"

#include <QRect>
#include <QRectF>
#include <QSize>

#include <optional>

// How the stream of a desktop portal's screen cast becomes what the recorder captures. The
// portal tells where a monitor's stream lies on the desktop and how large it is, in the
// desktop's logical pixels (points here); `scale` is the pixels per point of that monitor.
namespace ScreenCastFraming {

// All of a stream `streamSize` points large (empty when the portal does not tell): the movie
// at that size in pixels, within the movie's limits; at the stream's own size when unknown.
CaptureTarget whole(CaptureTarget::Kind kind, ScreenCastSource source, const QSize &streamSize, qreal scale);

// The part of a monitor's stream (at `stream`, points of the desktop) under `area` (global
// points, as the overlay reports it): the stream's frame brought to its size in pixels and
// cropped to the area. Empty when the area does not lie on that monitor.
std::optional<CaptureTarget> area(ScreenCastSource source, const QRectF &area, const QRect &stream, qreal scale);

} // namespace ScreenCastFraming
