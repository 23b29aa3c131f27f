#include "SortOrder.h"

namespace SortOrder {

QString rawValue(Value order)
{
    switch (order) {
    case dateNewest:
        return QStringLiteral("Newest First");
    case dateOldest:
        return QStringLiteral("Oldest First");
    case nameAZ:
        return QStringLiteral("Name A\u2013Z");
    case nameZA:
        return QStringLiteral("Name Z\u2013A");
    }
    return {};
}

std::optional<Value> fromRawValue(QStringView text)
{
    for (const Value order : allCases()) {
        if (text == rawValue(order))
            return order;
    }
    return std::nullopt;
}

const QList<Value> &allCases()
{
    static const QList<Value> cases{dateNewest, dateOldest, nameAZ, nameZA};
    return cases;
}

} // namespace SortOrder
