#pragma once

#include "BackendError.h"
#include "CancellationError.h"
#include "DecodingError.h"
#include "VisionError.h"

#include <expected>
#include <variant>

// What a request to an AI model fails with: the service's own error; the transport's error
// (no session, no connection, time-out, a redirect to another host), or the parser's refusal
// of an answer that is not JSON, each passed on unchanged; or a cancellation when the
// signed-in account changed while the request ran, so that its answer is not applied.
struct VisionFailure
{
    std::variant<VisionError, BackendError, DecodingError, CancellationError> reason;

    VisionFailure(VisionError error) : reason(std::move(error)) {}
    VisionFailure(BackendError error) : reason(std::move(error)) {}
    VisionFailure(DecodingError error) : reason(error) {}
    VisionFailure(CancellationError error) : reason(error) {}

    const VisionError *visionError() const { return std::get_if<VisionError>(&reason); }
    const BackendError *backendError() const { return std::get_if<BackendError>(&reason); }
    bool isCancelled() const { return std::holds_alternative<CancellationError>(reason); }
    // The user-facing description; empty for a cancellation, which views do not show.
    QString message() const;
};

template<typename T>
using VisionResult = std::expected<T, VisionFailure>;

// `co_return visionFailure(error);` in operations that return a VisionResult.
template<typename Error>
std::unexpected<VisionFailure> visionFailure(Error error)
{
    return std::unexpected(VisionFailure(std::move(error)));
}
