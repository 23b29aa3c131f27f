#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

#include <optional>

namespace SwipeDirections {
Q_NAMESPACE
QML_ELEMENT

// The three ways to rate a design: left (don't like), right (love it), up (it's OK). Views
// compare them by name: `controller.tint === SwipeDirections.Direction.Right`.
enum class Direction { Left, Right, Up };
Q_ENUM_NS(Direction)

// The stored rating value: -1, 1 and 2.
int ratingValue(Direction direction);
// "left", "right" and "up": the words of the analytics events and of the requests QML passes.
QString text(Direction direction);
// None for any other text (the empty text included).
std::optional<Direction> fromText(const QString &text);

} // namespace SwipeDirections

using SwipeDirection = SwipeDirections::Direction;
