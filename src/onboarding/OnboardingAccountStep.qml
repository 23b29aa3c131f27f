import QtQuick
import Vorla.Onboarding

// The e-mail sign-up and sign-in step (still to be built).
OnboardingPlaceholderStep {
    id: root

    property bool isPreview: false
    property bool startsWithSignIn: false

    signal back()
    signal authenticated()

    name: "OnboardingAccountStep"
    detail: (startsWithSignIn ? "Sign in" : "Sign up") + (isPreview ? " · preview" : "")
    actions: [
        { name: "account.back", title: "onBack", run: () => root.back() },
        { name: "account.authenticated", title: "onAuthenticated", run: () => root.authenticated() }
    ]
}
