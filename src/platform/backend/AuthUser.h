#pragma once

#include <QJsonObject>
#include <QString>

// The signed-in user as the authentication service describes it.
struct AuthUser
{
    QString id;
    QString email;
    QString createdAt;
    QJsonObject userMetadata;
    QJsonObject appMetadata;
    QJsonObject raw; // every field as received

    static AuthUser fromJson(const QJsonObject &object);
    QJsonObject toJson() const { return raw; }
    bool isValid() const { return !id.isEmpty(); }
};
