#pragma once

#include <QString>

// One sign-in attempt as analytics follows it: every event of the attempt carries its id.
struct AuthAttempt
{
    QString attemptID; // a new random UUID, lower case
    QString provider;  // "apple", "google" or "email"
    QString mode;      // "signup" or "signin"
};
