#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

#include <optional>

// How the library content lays out its designs.
namespace ViewMode {
Q_NAMESPACE
QML_ELEMENT

enum Value {
    grid, // "grid"
    list, // "list"
};
Q_ENUM_NS(Value)

QString rawValue(Value mode);
// Exactly "grid" or "list".
std::optional<Value> fromRawValue(QStringView text);

} // namespace ViewMode
