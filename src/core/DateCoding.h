#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The two date forms of stored records:
//  - backend rows carry ISO-8601 UTC text with fractional seconds ("2024-05-01T09:30:00.250Z");
//    reading also takes whole seconds, a numeric offset, or no zone (read as UTC);
//  - JSON kept inside the app's own records carries seconds since 2001-01-01T00:00:00Z.
namespace DateCoding {

QString toIso8601(const QDateTime &date);
QString toIso8601WholeSeconds(const QDateTime &date);
std::optional<QDateTime> fromIso8601(const QString &text);

double toReferenceSeconds(const QDateTime &date);
// Absent for a value that is not finite or lies outside the dates QDateTime can hold.
std::optional<QDateTime> fromReferenceSeconds(double seconds);

} // namespace DateCoding
