#include "SettingsSignOut.h"

#include "Analytics.h"
#include "AuthManager.h"
#include "UserDefaults.h"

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
    if (signOut.windows) {
        signOut.windows->dismissWindow(QLatin1String(WindowRouter::libraryWindow));
        signOut.windows->openWindow(QLatin1String(WindowRouter::onboardingWindow));
    }
}
