#pragma once

#include "BackendError.h"
#include "CancellationError.h"
#include "CollectionError.h"
#include "DecodingError.h"

#include <expected>
#include <variant>

// What a library service operation fails with: a cancellation (the task was cancelled, or the
// signed-in account changed while it ran), the collection service's own refusal, or the backend
// client's error, a row that did not decode or a value that could not be encoded, each passed
// on unchanged.
struct LibraryFailure
{
    std::variant<CancellationError, CollectionError, BackendError, DecodingError, EncodingError> reason;

    LibraryFailure(CancellationError error) : reason(error) {}
    LibraryFailure(CollectionError error) : reason(error) {}
    LibraryFailure(BackendError error) : reason(std::move(error)) {}
    LibraryFailure(DecodingError error) : reason(error) {}
    LibraryFailure(EncodingError error) : reason(error) {}

    // A cancellation, or a backend call that ended because it was cancelled.
    bool isCancelled() const;
    const BackendError *backendError() const { return std::get_if<BackendError>(&reason); }
    // The user-facing description; empty for a cancellation, which views do not show.
    QString message() const;
};

// `co_return libraryFailure(error);` in operations that return std::expected<T, LibraryFailure>.
template<typename Error>
std::unexpected<LibraryFailure> libraryFailure(Error error)
{
    return std::unexpected(LibraryFailure(std::move(error)));
}
