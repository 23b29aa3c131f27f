#pragma once

#include <QString>

#include <optional>

// The three ways to rate a design: left (don't like), right (love it), up (it's OK). QML
// passes them as the texts "left", "right" and "up".
enum class SwipeDirection { left, right, up };

namespace SwipeDirections {

// The stored rating value: -1, 1 and 2.
int ratingValue(SwipeDirection direction);
QString text(SwipeDirection direction);
// None for any other text (the empty text included).
std::optional<SwipeDirection> fromText(const QString &text);

} // namespace SwipeDirections
