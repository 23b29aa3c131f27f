import QtQuick
import Vorla.Account
import Vorla.Onboarding
import Vorla.StepControls
import Vorla.UiKit

// The root of the onboarding window: the dark backdrop, the window set-up and title band, and
// one onboarding flow in the controller's mode. A new run id of the controller replaces the
// flow with a fresh one at the welcome step (the window keeps its place). At the end of a live
// run `finish` carries the flow's result to the application; a preview only closes the window.
// When the content goes away the controller returns to live.
Item {
    id: root

    property OnboardingController controller: null
    property OnboardingServices services: null
    property AuthManager authManager: null
    property QtObject pushService: null
    readonly property bool isPreview: controller !== null && controller.mode === OnboardingController.Mode.preview
    readonly property Item flow: run.item

    signal finish(bool startFirstSession)

    implicitWidth: 1060
    implicitHeight: 720

    Rectangle {
        anchors.fill: parent
        color: OnboardingPalette.windowBackground
    }

    OnboardingWindowChrome {
        objectName: "windowChrome"
        anchors.fill: parent
    }

    TrafficLightPositioner {
        anchors.fill: parent
    }

    Loader {
        id: run
        objectName: "run"
        anchors.fill: parent

        // One flow per run, in the mode the run began in.
        property bool runIsPreview: false
        function startRun() {
            active = false
            runIsPreview = root.isPreview
            active = true
        }

        active: false
        sourceComponent: OnboardingFlow {
            isPreview: run.runIsPreview
            services: root.services
            authManager: root.authManager
            pushService: root.pushService
            onFinish: startFirstSession => {
                if (root.controller)
                    root.controller.finishRun(startFirstSession)
                else
                    root.finish(startFirstSession)
            }
        }
    }

    Connections {
        target: root.controller
        function onRunIDChanged() { run.startRun() }
        function onRunFinished(startFirstSession) { root.finish(startFirstSession) }
        function onDismissRequested() {
            if (root.Window.window)
                root.Window.window.close()
        }
    }

    Component.onCompleted: run.startRun()
    Component.onDestruction: {
        if (root.controller)
            root.controller.contentDisappeared()
    }
}
