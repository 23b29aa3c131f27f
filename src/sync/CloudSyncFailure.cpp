#include "CloudSyncFailure.h"

bool CloudSyncFailure::isNotSignedIn() const
{
    const CloudSyncError *error = std::get_if<CloudSyncError>(&reason);
    return error && *error == CloudSyncError::notSignedIn;
}

bool CloudSyncFailure::isCancelled() const
{
    const BackendError *error = backendError();
    return error && error->kind == BackendErrorKind::Cancelled;
}

QString CloudSyncFailure::message() const
{
    return std::visit(
        [](const auto &error) -> QString {
            using T = std::decay_t<decltype(error)>;
            if constexpr (std::is_same_v<T, BackendError>)
                return error.message.isEmpty() ? ::message(error.kind) : error.message;
            else
                return ::message(error);
        },
        reason);
}
