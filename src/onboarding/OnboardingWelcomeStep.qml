import QtQuick
import Vorla.Onboarding

// The welcome step (still to be built): e-mail sign-up or sign-in, and social sign-in.
OnboardingPlaceholderStep {
    id: root

    property bool isPreview: false

    // The user chose e-mail; true opens the account step in sign-in mode.
    signal email(bool startsWithSignIn)
    signal authenticated()

    name: "OnboardingWelcomeStep"
    detail: isPreview ? "Preview" : ""
    actions: [
        { name: "welcome.signUp", title: "onEmail(false)", run: () => root.email(false) },
        { name: "welcome.signIn", title: "onEmail(true)", run: () => root.email(true) },
        { name: "welcome.authenticated", title: "onAuthenticated", run: () => root.authenticated() }
    ]
}
