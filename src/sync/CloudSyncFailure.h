#pragma once

#include "BackendError.h"
#include "CloudSyncError.h"
#include "DecodingError.h"

#include <variant>

// What a sync operation fails with: its own refusal, or the backend client's error, a row that
// did not decode or a value that could not be encoded, each passed on unchanged.
struct CloudSyncFailure
{
    std::variant<CloudSyncError, BackendError, DecodingError, EncodingError> reason;

    CloudSyncFailure(CloudSyncError error) : reason(error) {}
    CloudSyncFailure(BackendError error) : reason(std::move(error)) {}
    CloudSyncFailure(DecodingError error) : reason(error) {}
    CloudSyncFailure(EncodingError error) : reason(error) {}

    bool isNotSignedIn() const;
    bool isCancelled() const;
    const BackendError *backendError() const { return std::get_if<BackendError>(&reason); }
    // The user-facing description.
    QString message() const;
};
