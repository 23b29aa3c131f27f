#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

// What analytics needs of the backend's user record. The account code fills it from the
// signed-in user (id, e-mail, creation time and the user metadata of the sign-up).
struct AnalyticsUser
{
    QUuid id;
    std::optional<QString> email;
    QDateTime createdAt;
    QJsonObject userMetadata;
};
