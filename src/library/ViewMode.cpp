#include "ViewMode.h"

namespace ViewMode {

QString rawValue(Value mode)
{
    return mode == list ? QStringLiteral("list") : QStringLiteral("grid");
}

std::optional<Value> fromRawValue(QStringView text)
{
    for (const Value mode : {grid, list}) {
        if (text == rawValue(mode))
            return mode;
    }
    return std::nullopt;
}

} // namespace ViewMode
