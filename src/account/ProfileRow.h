#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One row of the "profiles" table as the account code reads and writes it. Every key may be
// missing or null; a present value of the wrong JSON type makes the row undecodable.
struct ProfileRow
{
    std::optional<QString> id;
    std::optional<QString> username;
    std::optional<QString> display_name;
    std::optional<bool> is_profile_public;
    std::optional<QString> avatar_path;

    static std::optional<ProfileRow> fromJson(const QJsonObject &object);
    // Empty fields are left out.
    QJsonObject toJson() const;

    friend bool operator==(const ProfileRow &, const ProfileRow &) = default;
};
