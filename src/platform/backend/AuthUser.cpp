#include "AuthUser.h"

AuthUser AuthUser::fromJson(const QJsonObject &object)
{
    AuthUser user;
    user.id = object.value(QLatin1String("id")).toString();
    user.email = object.value(QLatin1String("email")).toString();
    user.createdAt = object.value(QLatin1String("created_at")).toString();
    user.userMetadata = object.value(QLatin1String("user_metadata")).toObject();
    user.appMetadata = object.value(QLatin1String("app_metadata")).toObject();
    user.raw = object;
    return user;
}
