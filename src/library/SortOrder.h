#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

#include <optional>

// The order of the library content. The raw value is also the label of the sort menu; the
// name labels use an en dash (U+2013).
namespace SortOrder {
Q_NAMESPACE
QML_ELEMENT

enum Value {
    dateNewest, // "Newest First"
    dateOldest, // "Oldest First"
    nameAZ,     // "Name A–Z"
    nameZA,     // "Name Z–A"
};
Q_ENUM_NS(Value)

QString rawValue(Value order);
// Exactly one of the four labels.
std::optional<Value> fromRawValue(QStringView text);
// The sort menu's options, in menu order.
const QList<Value> &allCases();

} // namespace SortOrder
