#include "LibraryFailure.h"

#include "FailureMessage.h"

bool LibraryFailure::isCancelled() const
{
    if (std::holds_alternative<CancellationError>(reason))
        return true;
    const BackendError *error = backendError();
    return error && error->kind == BackendErrorKind::Cancelled;
}

QString LibraryFailure::message() const
{
    return failureMessage(reason);
}
