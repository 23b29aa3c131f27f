#include "AuthSession.h"

std::optional<AuthSession> AuthSession::fromJson(const QJsonObject &object, const QDateTime &now)
{
    AuthSession session;
    session.accessToken = object.value(QLatin1String("access_token")).toString();
    session.refreshToken = object.value(QLatin1String("refresh_token")).toString();
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty())
        return std::nullopt;
    session.tokenType = object.value(QLatin1String("token_type")).toString(QStringLiteral("bearer"));
    session.expiresIn = object.value(QLatin1String("expires_in")).toInteger();
    session.expiresAt = object.value(QLatin1String("expires_at")).toInteger();
    if (session.expiresAt <= 0)
        session.expiresAt = now.toSecsSinceEpoch() + session.expiresIn;
    session.user = AuthUser::fromJson(object.value(QLatin1String("user")).toObject());
    return session;
}

QJsonObject AuthSession::toJson() const
{
    return {{QStringLiteral("access_token"), accessToken},
            {QStringLiteral("token_type"), tokenType},
            {QStringLiteral("expires_in"), expiresIn},
            {QStringLiteral("expires_at"), expiresAt},
            {QStringLiteral("refresh_token"), refreshToken},
            {QStringLiteral("user"), user.toJson()}};
}

bool AuthSession::expiresWithin(const QDateTime &now, qint64 marginSeconds) const
{
    return expiresAt - now.toSecsSinceEpoch() <= marginSeconds;
}
