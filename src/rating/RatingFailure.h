#pragma once

#include "BackendError.h"
#include "CancellationError.h"
#include "DecodingError.h"
#include "RatingCommit.h"
#include "RatingServiceError.h"

#include <expected>
#include <variant>

// What a rating or aggregator operation fails with: a cancellation (the task was cancelled or
// the signed-in account changed while it read), the rating service's refusal, a stored rating
// that does not match the one written, or the backend client's error or a reply that did not
// decode, passed on unchanged.
struct RatingFailure
{
    std::variant<CancellationError, RatingServiceError, RatingCommit::Failure, BackendError, DecodingError> reason;

    RatingFailure(CancellationError error) : reason(error) {}
    RatingFailure(RatingServiceError error) : reason(error) {}
    RatingFailure(RatingCommit::Failure error) : reason(error) {}
    // A backend call that ended because its task was cancelled becomes a cancellation.
    RatingFailure(BackendError error);
    RatingFailure(DecodingError error) : reason(error) {}

    bool isCancelled() const { return std::holds_alternative<CancellationError>(reason); }
    bool isNotAuthenticated() const;
    const BackendError *backendError() const { return std::get_if<BackendError>(&reason); }
    // A description for logs and error lines; empty for a cancellation, which nothing shows.
    QString message() const;
};

// `co_return ratingFailure(error);` in operations that return std::expected<T, RatingFailure>.
template<typename Error>
std::unexpected<RatingFailure> ratingFailure(Error error)
{
    return std::unexpected(RatingFailure(std::move(error)));
}
