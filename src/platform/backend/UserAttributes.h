#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// What an update of the signed-in user changes; unset fields are left out of the request.
struct UserAttributes
{
    std::optional<QString> email;
    std::optional<QString> password;
    std::optional<QJsonObject> data; // user metadata

    QJsonObject toJson() const;
};
