#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

// The arithmetic of a region capture: which selections count, and which pixels of a frozen
// screen image a selection covers. Selections and bounds are in the overlay view's coordinates
// (device-independent pixels, origin at the top left, y growing downward).
namespace CaptureCrop {

// A selection must be wider and taller than this (strictly) to be captured; a smaller one
// cancels the capture.
inline constexpr qreal minimumSelectionSide = 10;

bool isLargeEnough(const QSizeF &selection);

// The pixels of an image of `imageSize` pixels, drawn over the view `bounds`, that `selection`
// covers: scaled by image size over bounds size, the origin rounded down and the far edge
// rounded up. Empty when the bounds are empty.
QRect pixelRect(const QRectF &selection, const QSizeF &bounds, const QSize &imageSize);

// The covered pixels as an image whose device pixel ratio is the image's scale over the view,
// so that its size in device-independent pixels is the selection's. Null when the selection
// covers no pixel of the image.
QImage crop(const QImage &image, const QRectF &selection, const QSizeF &bounds);

} // namespace CaptureCrop
