#include "AuthUserAnalytics.h"

AnalyticsUser analyticsUser(const AuthUser &user)
{
    AnalyticsUser result;
    result.id = QUuid::fromString(user.id);
    if (!user.email.isEmpty())
        result.email = user.email;
    result.createdAt = QDateTime::fromString(user.createdAt, Qt::ISODateWithMs);
    result.userMetadata = user.userMetadata;
    return result;
}
