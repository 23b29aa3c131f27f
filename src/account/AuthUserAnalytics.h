#pragma once

#include "AnalyticsUser.h"
#include "AuthUser.h"

// The signed-in user as analytics identifies them: id, e-mail (none when empty), creation
// time and the user metadata of the sign-up.
AnalyticsUser analyticsUser(const AuthUser &user);
