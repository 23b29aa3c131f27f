#include "VisionFailure.h"

QString VisionFailure::message() const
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
