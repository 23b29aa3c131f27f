#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

#include <optional>

namespace SwipeDirections {
Q_NAMESPACE
QML_ELEMENT

// The three ways to rate a design: left (don't like), right (love it), up (it's OK), and
// NoDirection where a request or a flash is not there. Views name them:
// `controller.tint === SwipeDirections.Direction.Right`, `store.reactionTapped(
// SwipeDirections.Direction.Left)`. QML hands a method a value name that does not exist as 0,
// so 0 is NoDirection: the methods that need a direction refuse it with a warning instead of
// rating some other way.
enum class Direction { NoDirection, Left, Right, Up };
Q_ENUM_NS(Direction)

// The stored rating value: -1, 1 and 2 (0 for NoDirection).
int ratingValue(Direction direction);
// "left", "right" and "up": the words of the analytics events (empty for NoDirection).
QString text(Direction direction);
// Left, Right or Up; none for NoDirection and for a value that is no direction.
std::optional<Direction> given(Direction direction);
// Left, Right or Up as given() tells; a warning naming `receiver` for anything else: it
// stands for a caller that named a direction which does not exist.
std::optional<Direction> required(Direction direction, const char *receiver);
// What a view reads for a direction that may be missing.
Direction orNone(std::optional<Direction> direction);

} // namespace SwipeDirections

using SwipeDirection = SwipeDirections::Direction;
