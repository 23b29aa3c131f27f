#pragma once

#include "WindowRouter.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class AuthManager;
class UserDefaults;

// Signing out from the settings: records "signed_out", signs out of the account, resets the
// analytics client, marks the onboarding as not completed, then closes the main window for the
// onboarding window. Everything after the account's sign-out happens whether or not the
// service answered, so a sign-out without network still ends on the onboarding window.
struct SettingsSignOut
{
    QPointer<AuthManager> auth;
    QPointer<WindowRouter> windows;
    UserDefaults *defaults = nullptr;
    // Also forgets the onboarding step the user had reached.
    bool forgetOnboardingPage = false;

    static constexpr auto hasCompletedOnboardingKey = "hasCompletedOnboarding";
    static constexpr auto onboardingCurrentPageKey = "onboardingCurrentPage";

    static QCoro::Task<> run(SettingsSignOut signOut);
};
