import QtQuick
import Vorla.Onboarding

// The starter-designs step (still to be built). It writes the user's starter collection
// (a map with "id" and "name") and the number of designs saved into `collection` and
// `savedCount`, which the flow shares.
OnboardingPlaceholderStep {
    id: root

    property bool isPreview: false
    property var collection: null
    property int savedCount: 0

    // The user continues.
    signal continued()
    // The user skips the step (the flag is not used by the flow).
    signal skip(bool flag)

    name: "OnboardingCollectStep"
    detail: savedCount + " saved" + (isPreview ? " · preview" : "")
    actions: [
        { name: "collect.save", title: "Save a design", run: () => {
            root.collection = { id: "00000000-0000-4000-8000-000000000001", name: "My first collection" }
            root.savedCount = root.savedCount + 1
        } },
        { name: "collect.continue", title: "onContinue", run: () => root.continued() },
        { name: "collect.skip", title: "onSkip", run: () => root.skip(true) }
    ]
}
