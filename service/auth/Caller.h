#pragma once

#include <QString>

// Who sends a request, from its token: the anonymous key alone, or a signed-in account.
struct Caller
{
    enum class Role { Anon, Authenticated };

    Role role = Role::Anon;
    QString userId;    // lower-case uuid; empty for Anon
    QString sessionId; // the session the access token belongs to
    QString email;
    qint64 expiresAt = 0; // the access token's expiry, seconds since the epoch; 0 for Anon

    bool isSignedIn() const { return role == Role::Authenticated; }
    static Caller anonymous() { return {}; }
};
