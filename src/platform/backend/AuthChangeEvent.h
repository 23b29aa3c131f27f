#pragma once

#include <QString>

enum class AuthChangeEvent {
    InitialSession,
    SignedIn,
    SignedOut,
    TokenRefreshed,
    UserUpdated,
    UserDeleted,
    PasswordRecovery,
    MfaChallengeVerified,
};

// "INITIAL_SESSION", "SIGNED_IN", …
QString wireName(AuthChangeEvent event);
