#pragma once

#include "AuthSession.h"

#include <optional>

// The answer to a sign-up: a session, or only the new user while the e-mail address awaits
// confirmation.
struct SignUpResult
{
    std::optional<AuthSession> session;
    AuthUser user;
};
