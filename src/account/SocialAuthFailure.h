#pragma once

#include <QString>

// Where and why a browser sign-in failed. The detail is for the log; it never holds a value of
// the callback URL, a code or a token, and is never shown as it is.
struct SocialAuthFailure
{
    enum class Stage {
        browser,     // before or while the browser step runs
        callback,    // the browser handed back no usable callback address
        exchange,    // after a valid callback, while the code is exchanged
        persistence, // the session was not found in the session store afterwards
    };

    Stage stage = Stage::browser;
    QString detail;

    static QString rawValue(Stage stage);
    // "<stage>: <detail>"
    QString text() const;

    friend bool operator==(const SocialAuthFailure &, const SocialAuthFailure &) = default;
};
