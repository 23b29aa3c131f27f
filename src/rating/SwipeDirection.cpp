#include "SwipeDirection.h"

namespace SwipeDirections {

int ratingValue(SwipeDirection direction)
{
    switch (direction) {
    case SwipeDirection::left:
        return -1;
    case SwipeDirection::right:
        return 1;
    case SwipeDirection::up:
        return 2;
    }
    return 0;
}

QString text(SwipeDirection direction)
{
    switch (direction) {
    case SwipeDirection::left:
        return QStringLiteral("left");
    case SwipeDirection::right:
        return QStringLiteral("right");
    case SwipeDirection::up:
        return QStringLiteral("up");
    }
    return {};
}

std::optional<SwipeDirection> fromText(const QString &text)
{
    for (SwipeDirection d : {SwipeDirection::left, SwipeDirection::right, SwipeDirection::up}) {
        if (text == SwipeDirections::text(d))
            return d;
    }
    return std::nullopt;
}

} // namespace SwipeDirections
