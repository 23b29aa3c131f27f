#include "DiscoverSort.h"

namespace DiscoverSort {

QString rawValue(Value sort)
{
    switch (sort) {
    case Value::recommended: return QStringLiteral("recommended");
    case Value::latest: return QStringLiteral("latest");
    case Value::popular: return QStringLiteral("popular");
    }
    return QStringLiteral("recommended");
}

std::optional<Value> fromRawValue(const QString &raw)
{
    for (const Value sort : allCases()) {
        if (rawValue(sort) == raw)
            return sort;
    }
    return std::nullopt;
}

QList<Value> allCases()
{
    return {Value::recommended, Value::latest, Value::popular};
}

} // namespace DiscoverSort
