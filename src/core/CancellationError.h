#pragma once

#include <QString>

// The outcome of work that stopped because its cancellation was requested. Operations that can
// be cancelled report it as their error value (std::expected<T, CancellationError> or a variant
// that holds it); it carries no message of its own and views show nothing for it.
struct CancellationError
{
    friend bool operator==(const CancellationError &, const CancellationError &) = default;
};
