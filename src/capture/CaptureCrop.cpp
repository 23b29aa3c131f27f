#include "CaptureCrop.h"

#include <cmath>

namespace CaptureCrop {

bool isLargeEnough(const QSizeF &selection)
{
    return selection.width() > minimumSelectionSide && selection.height() > minimumSelectionSide;
}

QRect pixelRect(const QRectF &selection, const QSizeF &bounds, const QSize &imageSize)
{
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return {};
    const qreal sx = imageSize.width() / bounds.width();
    const qreal sy = imageSize.height() / bounds.height();
    const QRectF scaled(selection.x() * sx, selection.y() * sy, selection.width() * sx, selection.height() * sy);
    const int left = int(std::floor(scaled.left()));
    const int top = int(std::floor(scaled.top()));
    const int right = int(std::ceil(scaled.right()));
    const int bottom = int(std::ceil(scaled.bottom()));
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

QImage crop(const QImage &image, const QRectF &selection, const QSizeF &bounds)
{
    const QRect pixels = pixelRect(selection.normalized(), bounds, image.size()).intersected(image.rect());
    if (pixels.isEmpty())
        return {};
    QImage cropped = image.copy(pixels);
    // A screen read straight from the display server leaves the unused fourth byte of each
    // pixel as the server had it (often zero): what leaves the capture is opaque. The copy is
    // made opaque where it lies, without a second picture.
    if (cropped.format() == QImage::Format_RGB32) {
        cropped.convertTo(QImage::Format_ARGB32);
        cropped.reinterpretAsFormat(QImage::Format_RGB32);
    }
    cropped.setDevicePixelRatio(image.width() / bounds.width());
    return cropped;
}

} // namespace CaptureCrop
