#pragma once

#include <QString>
#include <optional>

// The rules for a profile identity: a username and the name people see.
namespace ProfileIdentity {

struct Errors
{
    std::optional<QString> username;
    std::optional<QString> displayName;

    bool isAcceptable() const { return !username && !displayName; }
    friend bool operator==(const Errors &, const Errors &) = default;
};

inline constexpr auto temporaryUsernamePrefix = "vorlar-";
inline constexpr int displayNameLimit = 80;

// Checks a username (already trimmed and lower-cased by the caller) and a display name.
Errors validate(const QString &username, const QString &displayName);

bool isReservedUsername(const QString &username);

} // namespace ProfileIdentity
