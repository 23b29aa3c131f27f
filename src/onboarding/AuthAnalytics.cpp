#include "AuthAnalytics.h"

#include "Analytics.h"
#include "AuthManager.h"
#include "AuthUserAnalytics.h"

#include <QUuid>

namespace {

const QString providerKey = QStringLiteral("provider");
const QString attemptKey = QStringLiteral("auth_attempt_id");
const QString versionKey = QStringLiteral("auth_flow_version");
const QString stageKey = QStringLiteral("stage");

QVariantMap signedUpProperties(const AuthAttempt &attempt, const AuthUser &user)
{
    const QString platform = QLatin1String(AuthAnalytics::signupPlatform);
    return {{QStringLiteral("$insert_id"), QLatin1String(AuthAnalytics::signupInsertIdPrefix) + user.id.toLower()},
            {providerKey, attempt.provider},
            {attemptKey, attempt.attemptID},
            {QStringLiteral("signup_source"), platform},
            {QStringLiteral("signup_platform"), platform},
            {QStringLiteral("signup_method"), attempt.provider}};
}

} // namespace

AuthAnalytics::AuthAnalytics(QObject *parent)
    : QObject(parent)
{
}

QVariantMap AuthAnalytics::authAttemptProperties(const AuthAttempt &attempt)
{
    return {{providerKey, attempt.provider},
            {QStringLiteral("mode"), attempt.mode},
            {attemptKey, attempt.attemptID},
            {versionKey, flowVersion}};
}

void AuthAnalytics::trackAuthViewed(const QString &mode)
{
    Analytics::track(AnalyticsEvent::authViewed, {{QStringLiteral("mode"), mode}, {versionKey, flowVersion}});
}

AuthAttempt AuthAnalytics::beginAuthAttempt(const QString &provider, const QString &mode)
{
    const AuthAttempt attempt{QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(), provider, mode};
    Analytics::track(AnalyticsEvent::authStarted, authAttemptProperties(attempt));
    return attempt;
}

void AuthAnalytics::trackAuthCompleted(const AuthAttempt &attempt, const QString &stage, bool isNewUser,
                                       const AuthManager *account)
{
    if (account && account->currentUser())
        Analytics::identify(analyticsUser(*account->currentUser()));
    QVariantMap completed = authAttemptProperties(attempt);
    completed.insert(stageKey, stage);
    Analytics::track(AnalyticsEvent::authCompleted, completed);
    // The user is read again: the sign-in may have ended meanwhile.
    const std::optional<AuthUser> user = account ? account->currentUser() : std::nullopt;
    if (isNewUser && user) {
        Analytics::track(AnalyticsEvent::signedUp, signedUpProperties(attempt, *user));
        return;
    }
    Analytics::track(AnalyticsEvent::signedIn, {{providerKey, attempt.provider}, {attemptKey, attempt.attemptID}});
}

void AuthAnalytics::trackAuthFailed(const AuthAttempt &attempt, const QString &stage)
{
    QVariantMap properties = authAttemptProperties(attempt);
    properties.insert(stageKey, stage);
    Analytics::track(AnalyticsEvent::authFailed, properties);
}
