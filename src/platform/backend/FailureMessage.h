#pragma once

#include "BackendError.h"
#include "CancellationError.h"

#include <QString>

#include <type_traits>
#include <variant>

// The user-facing text of a service's failure, whichever alternative it holds: nothing for a
// cancellation (views do not show it), the backend error's own text (or its kind's), and
// message(error) for every other error type.
template<typename... Errors>
QString failureMessage(const std::variant<Errors...> &reason)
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
