#pragma once

#include <QString>

#include <optional>

// UUIDs as the database keeps them: lower-case hexadecimal with hyphens, so that the
// upper-case ids the app sends and the lower-case ids the auth side issues compare equal.
namespace UuidValue {

// Accepts the hyphenated form, 32 bare hex digits, and either wrapped in braces; any case.
std::optional<QString> normalize(QStringView text);
// A new random (version 4) id in the stored form.
QString create();

} // namespace UuidValue
