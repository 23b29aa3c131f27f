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
    }
    return {};
}

std::optional<SwipeDirection> fromText(const QString &text)
{
    for (SwipeDirection d : {SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up}) {
        if (text == SwipeDirections::text(d))
            return d;
    }
    return std::nullopt;
}

} // namespace SwipeDirections
