#include "SettingsSignOut.h"

#include "Analytics.h"
#include "AuthManager.h"
#include "UserDefaults.h"

namespace {

void askWindows(QObject *windows, const char *method, const QString &identifier)
{
    if (windows)
        QMetaObject::invokeMethod(windows, method, Q_ARG(QString, identifier));
}

} // namespace

QCoro::Task<> SettingsSignOut::run(SettingsSignOut signOut)
{
    Analytics::track(AnalyticsEvent::signedOut);
    if (signOut.auth) {
        // A failure at the service is left in the account's error; the local sign-out goes on.
        QCoro::Task<> leaving = signOut.auth->signOut();
        co_await std::move(leaving);
    }
    Analytics::reset();
    if (signOut.defaults) {
        signOut.defaults->setBool(QLatin1String(hasCompletedOnboardingKey), false);
        if (signOut.forgetOnboardingPage)
            signOut.defaults->remove(QLatin1String(onboardingCurrentPageKey));
    }
    askWindows(signOut.windows, "dismissWindow", QStringLiteral("library"));
    askWindows(signOut.windows, "openWindow", QStringLiteral("onboarding"));
}
