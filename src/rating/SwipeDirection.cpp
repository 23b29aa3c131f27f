#include "SwipeDirection.h"

namespace SwipeDirections {

int ratingValue(SwipeDirection direction)
{
    switch (direction) {
    case SwipeDirection::Left:
        return -1;
    case SwipeDirection::Right:
        return 1;
    case SwipeDirection::Up:
        return 2;
    case SwipeDirection::NoDirection:
        break;
    }
    return 0;
}

QString text(SwipeDirection direction)
{
    switch (direction) {
    case SwipeDirection::Left:
        return QStringLiteral("left");
    case SwipeDirection::Right:
        return QStringLiteral("right");
    case SwipeDirection::Up:
        return QStringLiteral("up");
    case SwipeDirection::NoDirection:
        break;
    }
    return {};
}

std::optional<SwipeDirection> given(SwipeDirection direction)
{
    switch (direction) {
    case SwipeDirection::Left:
    case SwipeDirection::Right:
    case SwipeDirection::Up:
        return direction;
    case SwipeDirection::NoDirection:
        break;
    }
    return std::nullopt;
}

std::optional<SwipeDirection> required(SwipeDirection direction, const char *receiver)
{
    const std::optional<SwipeDirection> d = given(direction);
    if (!d)
        qWarning("%s needs a swipe direction (Left, Right or Up), got %d", receiver, int(direction));
    return d;
}

SwipeDirection orNone(std::optional<SwipeDirection> direction)
{
    return direction.value_or(SwipeDirection::NoDirection);
}

} // namespace SwipeDirections
