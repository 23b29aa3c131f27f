#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

#include <optional>

// The tabs of the library hub. A tab is stored and recorded as its raw value.
namespace LibraryTab {
Q_NAMESPACE
QML_ELEMENT

enum Value {
    allSaves,    // "All Saves"
    collections, // "Collections"
    portfolio,   // "Portfolio"
};
Q_ENUM_NS(Value)

QString rawValue(Value tab);
// The tab whose raw value equals `text` exactly.
std::optional<Value> fromRawValue(QStringView text);

} // namespace LibraryTab
