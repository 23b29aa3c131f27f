#pragma once

#include <QRect>
#include <QSize>
#include <QSizeF>

// The measures of a capture: the movie's pixel size, the device preview's size, the rectangle
// of the X root window that an area of a screen covers, and recorded durations.
namespace CaptureSizing {

inline constexpr int maximumSide = 3840;

// The movie's size for a capture of `points` at `scale` pixels per point: at most 3840 on the
// longer side and never above the native resolution; even sides, 2 below 3.
QSize pixelSize(const QSizeF &points, qreal scale);

// The device preview for a picture of `format` pixels: 560 on the longer side, 258 × 560 for
// an unknown format.
QSize previewSize(const QSize &format);

// `area` (points, relative to the screen's top-left corner) on a screen at `screenGeometry`
// (points) with `scale` pixels per point, as pixels of the X root window.
QRect rootPixels(const QRectF &area, const QRect &screenGeometry, qreal scale);

// Milliseconds as seconds rounded to tenths (halves away from zero).
double tenthsOfSeconds(qint64 milliseconds);

} // namespace CaptureSizing
