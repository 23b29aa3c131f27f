#include "RatingFailure.h"

RatingFailure::RatingFailure(BackendError error)
{
    if (error.kind == BackendErrorKind::Cancelled)
        reason = CancellationError();
    else
        reason = std::move(error);
}

bool RatingFailure::isNotAuthenticated() const
{
    const RatingServiceError *error = std::get_if<RatingServiceError>(&reason);
    return error && *error == RatingServiceError::notAuthenticated;
}

QString RatingFailure::message() const
{
    return std::visit(
        [](const auto &error) -> QString {
            using T = std::decay_t<decltype(error)>;
            if constexpr (std::is_same_v<T, CancellationError>)
                return QString();
            else if constexpr (std::is_same_v<T, RatingServiceError>)
                return ::message(BackendErrorKind::NotSignedIn);
            else if constexpr (std::is_same_v<T, RatingCommit::Failure>)
                return QStringLiteral("The stored rating does not match the rating that was sent.");
            else if constexpr (std::is_same_v<T, BackendError>)
                return error.message.isEmpty() ? ::message(error.kind) : error.message;
            else
                return ::message(error);
        },
        reason);
}
