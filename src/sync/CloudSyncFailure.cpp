#include "CloudSyncFailure.h"

#include "FailureMessage.h"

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
    return failureMessage(reason);
}
