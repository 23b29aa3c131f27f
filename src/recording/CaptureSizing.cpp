#include "CaptureSizing.h"

#include <algorithm>
#include <cmath>

namespace {

int evenSide(double pixels)
{
    const int rounded = int(std::round(pixels));
    return rounded < 3 ? 2 : rounded & ~1;
}

} // namespace

QSize CaptureSizing::pixelSize(const QSizeF &points, qreal scale)
{
    const double longest = std::max(points.width(), points.height());
    const double fit = longest <= 1 ? double(maximumSide) : maximumSide / longest;
    const double factor = std::min(fit, double(scale));
    return QSize(evenSide(points.width() * factor), evenSide(points.height() * factor));
}

QSize CaptureSizing::previewSize(const QSize &format)
{
    constexpr double side = 560;
    if (format.width() <= 0 || format.height() <= 0)
        return QSize(int(std::round(0.46 * side)), int(side));
    const double aspect = double(format.width()) / format.height();
    if (aspect < 1)
        return QSize(int(std::round(side * aspect)), int(side));
    return QSize(int(side), int(std::round(side / aspect)));
}

QRect CaptureSizing::rootPixels(const QRectF &area, const QRect &screenGeometry, qreal scale)
{
    const QPointF topLeft = (QPointF(screenGeometry.topLeft()) + area.topLeft()) * scale;
    const QSizeF size = area.size() * scale;
    return QRect(QPoint(int(std::round(topLeft.x())), int(std::round(topLeft.y()))),
                 QSize(std::max(1, int(std::round(size.width()))), std::max(1, int(std::round(size.height())))));
}

double CaptureSizing::tenthsOfSeconds(qint64 milliseconds)
{
    return std::round(double(milliseconds) / 100.0) / 10.0;
}
