#include "UserAttributes.h"

QJsonObject UserAttributes::toJson() const
{
    QJsonObject object;
    if (email)
        object.insert(QStringLiteral("email"), *email);
    if (password)
        object.insert(QStringLiteral("password"), *password);
    if (data)
        object.insert(QStringLiteral("data"), *data);
    return object;
}
