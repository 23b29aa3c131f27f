#pragma once

#include "AuthUser.h"

#include <QDateTime>

#include <optional>

// A session of the authentication service. Stored by the client as its JSON object.
struct AuthSession
{
    QString accessToken;
    QString tokenType;
    qint64 expiresIn = 0;
    qint64 expiresAt = 0; // seconds since the Unix epoch
    QString refreshToken;
    AuthUser user;

    // Reads a token answer or a stored session; computes expires_at from expires_in when it is
    // missing. nullopt when the access or refresh token is missing.
    static std::optional<AuthSession> fromJson(const QJsonObject &object, const QDateTime &now);
    QJsonObject toJson() const;

    // True when the session expires within `margin` seconds of `now`.
    bool expiresWithin(const QDateTime &now, qint64 marginSeconds) const;
};
