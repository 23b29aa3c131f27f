#pragma once

#include <QString>

// The providers of the browser sign-in.
enum class SocialProvider {
    apple,
    google,
};

// "apple", "google": the name the backend knows the provider by.
QString rawValue(SocialProvider provider);
// "Apple", "Google": the name shown in messages.
QString displayName(SocialProvider provider);
