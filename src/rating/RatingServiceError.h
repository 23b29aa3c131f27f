#pragma once

// Why the rating service refused an operation or dropped its result: nobody is signed in, or
// the signed-in user is not the one the operation was started for. It has no text of its own:
// the rate screen shows its own sentences.
enum class RatingServiceError {
    notAuthenticated,
};
