import QtQuick
import Vorla.Onboarding

// The username and display-name step (still to be built).
OnboardingPlaceholderStep {
    id: root

    property bool isPreview: false

    signal complete()

    name: "OnboardingProfileStep"
    detail: isPreview ? "Preview" : ""
    actions: [
        { name: "profile.complete", title: "onComplete", run: () => root.complete() }
    ]
}
