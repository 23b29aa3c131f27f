import QtQuick
import Vorla.Onboarding
import Vorla.Onboarding.Controls

// The step that connects AI tools (still to be built).
OnboardingPlaceholderStep {
    id: root

    property bool isPreview: false
    property string collectionName
    property string primaryTitle

    signal back()
    signal finish()

    name: "OnboardingConnectStep"
    detail: (collectionName !== "" ? collectionName : "No collection") + (isPreview ? " · preview" : "")
    actions: [
        { name: "connect.back", title: "onBack", run: () => root.back() },
        { name: "connect.finish", title: root.primaryTitle, run: () => root.finish() }
    ]
}
