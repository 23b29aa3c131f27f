import QtQuick
import Vorla.Onboarding

// The reminders step (still to be built).
OnboardingPlaceholderStep {
    id: root

    property bool isPreview: false

    // The user continues.
    signal continued()

    name: "OnboardingNotificationsStep"
    detail: isPreview ? "Preview" : ""
    actions: [
        { name: "notifications.continue", title: "onContinue", run: () => root.continued() }
    ]
}
