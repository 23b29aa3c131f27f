#pragma once

#include "AuthChangeEvent.h"
#include "AuthSession.h"

#include <optional>

// One element of the authentication state stream: what happened and the session after it.
struct AuthStateChange
{
    AuthChangeEvent event = AuthChangeEvent::InitialSession;
    std::optional<AuthSession> session;
};
