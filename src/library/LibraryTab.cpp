#include "LibraryTab.h"

namespace LibraryTab {

QString rawValue(Value tab)
{
    switch (tab) {
    case allSaves:
        return QStringLiteral("All Saves");
    case collections:
        return QStringLiteral("Collections");
    case portfolio:
        return QStringLiteral("Portfolio");
    }
    return {};
}

std::optional<Value> fromRawValue(QStringView text)
{
    for (const Value tab : {allSaves, collections, portfolio}) {
        if (text == rawValue(tab))
            return tab;
    }
    return std::nullopt;
}

} // namespace LibraryTab
