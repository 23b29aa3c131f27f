#pragma once

#include "AuthAttempt.h"

#include <QObject>
#include <QVariantMap>
#include <qqmlintegration.h>

class AuthManager;

// The sign-in funnel of the onboarding: the sign-in screen was viewed, an attempt started and
// completed or failed, and the person signed up or signed in. Every event goes through
// Analytics::track with the common properties. Callers in preview record nothing (they do
// not call these).
class AuthAnalytics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int flowVersion = 1;
    static constexpr auto signupInsertIdPrefix = "macos-signup:";
    static constexpr auto signupPlatform = "macos";

    explicit AuthAnalytics(QObject *parent = nullptr);

    // "provider", "mode", "auth_attempt_id" and "auth_flow_version" = 1.
    static QVariantMap authAttemptProperties(const AuthAttempt &attempt);
    // "auth_viewed" with "mode" and "auth_flow_version".
    Q_INVOKABLE static void trackAuthViewed(const QString &mode);
    // A new attempt with its own id; records "auth_started".
    static AuthAttempt beginAuthAttempt(const QString &provider, const QString &mode);
    // Identifies the signed-in user, records "auth_completed" with `stage`, then "signed_up"
    // (a new user who is still signed in) or "signed_in".
    static void trackAuthCompleted(const AuthAttempt &attempt, const QString &stage, bool isNewUser,
                                   const AuthManager *account);
    // "auth_failed" with `stage`.
    static void trackAuthFailed(const AuthAttempt &attempt, const QString &stage);
};
