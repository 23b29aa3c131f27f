#include "SwipeGeometry.h"

#include <algorithm>
#include <cmath>

namespace SwipeGeometry {

std::optional<SwipeDirection> tint(QPointF offset)
{
    if (offset.x() > 50)
        return SwipeDirection::Right;
    if (offset.x() < -50)
        return SwipeDirection::Left;
    if (offset.y() < -40 && std::abs(offset.x()) < 100)
        return SwipeDirection::Up;
    return std::nullopt;
}

QString ratingLabel(QPointF offset)
{
    if (offset.x() > 60)
        return QStringLiteral("Love it");
    if (offset.x() < -60)
        return QStringLiteral("Don’t like");
    if (offset.y() < -50 && std::abs(offset.x()) < 100)
        return QStringLiteral("It’s OK");
    return {};
}

std::optional<SwipeDirection> release(QPointF translation)
{
    if (translation.x() > 100)
        return SwipeDirection::Right;
    if (translation.x() < -100)
        return SwipeDirection::Left;
    if (translation.y() < -80 && std::abs(translation.x()) < 100)
        return SwipeDirection::Up;
    return std::nullopt;
}

QPointF flyOffTarget(SwipeDirection direction, QPointF offset)
{
    switch (direction) {
    case SwipeDirection::Left:
        return {std::min(offset.x(), 0.0) - 560, offset.y()};
    case SwipeDirection::Right:
        return {std::max(offset.x(), 0.0) + 560, offset.y()};
    case SwipeDirection::Up:
        return {offset.x(), std::min(offset.y(), 0.0) - 720};
    case SwipeDirection::NoDirection:
        break;
    }
    return offset;
}

double rotation(QPointF offset, bool reduceMotion)
{
    return reduceMotion ? 0.0 : offset.x() / 300.0 * 15.0;
}

double tintOpacity(QPointF offset)
{
    return std::min(1.0, std::max(std::abs(offset.x()) / 100.0, offset.y() / -80.0)) * 0.4;
}

} // namespace SwipeGeometry
