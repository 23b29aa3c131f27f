#pragma once

#include "ServiceResponse.h"

#include <QString>

// A failed auth request, answered as the auth service does: {"code":"<error code>","msg":…}
// for clients that send "X-Supabase-Api-Version: 2024-01-01" or later, and the older
// {"code":<status>,"error_code":…,"msg":…} otherwise.
struct AuthError
{
    int status = 400;
    QString code; // "invalid_credentials", "user_already_exists", …
    QString message;

    static AuthError make(int status, QString code, QString message);
    ServiceResponse toResponse(bool currentForm) const;
};
