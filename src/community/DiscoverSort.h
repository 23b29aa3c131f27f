#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The order of discover results; the raw value is what a search request carries.
namespace DiscoverSort {

enum class Value { recommended, latest, popular };

QString rawValue(Value sort);
std::optional<Value> fromRawValue(const QString &raw);
// Every order, recommended first.
QList<Value> allCases();

} // namespace DiscoverSort
