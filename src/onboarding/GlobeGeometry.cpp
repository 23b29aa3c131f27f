#include "GlobeGeometry.h"

#include <algorithm>
#include <cmath>

namespace GlobeGeometry {

QList<GlobeVector> fibonacciSphere(int count)
{
    QList<GlobeVector> points;
    points.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i) {
        const double y = 1 - 2 * (i + 0.5) / count;
        const double r = std::sqrt(1 - y * y);
        const double theta = i * goldenAngle;
        points.append({std::cos(theta) * r, y, std::sin(theta) * r});
    }
    return points;
}

const QList<GlobeVector> &anchors()
{
    static const QList<GlobeVector> points = fibonacciSphere(tileCount);
    return points;
}

double clampedAspect(const QSizeF &imageSize)
{
    return std::clamp(imageSize.width() / std::max(imageSize.height(), 1.0), minimumAspect, maximumAspect);
}

GlobePlacement placement(const GlobeVector &anchor, const QSizeF &imageSize, double radius, QPointF center,
                         const GlobeRotation &orientation)
{
    const GlobeVector p = orientation.rotated(anchor);
    const double s = cameraDistance / (cameraDistance - p.z);
    const double aspect = std::sqrt(clampedAspect(imageSize));
    const double edge = tileSizeFactor * radius * s;
    GlobePlacement placed;
    placed.center = QPointF(center.x() + p.x * radius * s, center.y() - p.y * radius * s);
    placed.size = QSizeF(edge * aspect, edge / aspect);
    placed.depth = p.z;
    placed.projected = p;
    placed.scale = s;
    return placed;
}

} // namespace GlobeGeometry
