#include "LibraryFailure.h"

bool LibraryFailure::isCancelled() const
{
    if (std::holds_alternative<CancellationError>(reason))
        return true;
    const BackendError *error = backendError();
    return error && error->kind == BackendErrorKind::Cancelled;
}

QString LibraryFailure::message() const
{
    return std::visit(
        [](const auto &error) -> QString {
            using T = std::decay_t<decltype(error)>;
            if constexpr (std::is_same_v<T, CancellationError>)
                return QString();
            else if constexpr (std::is_same_v<T, BackendError>)
                return error.message.isEmpty() ? ::message(error.kind) : error.message;
            else
                return ::message(error);
        },
        reason);
}
