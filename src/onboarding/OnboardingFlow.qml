import QtQuick
import QtQuick.Templates as T
import Vorla.Account
import Vorla.Onboarding
import Vorla.StepControls
import Vorla.UiKit

// The onboarding steps of one run. OnboardingFlowModel decides which step is on screen; this
// view shows it (welcome, account and profile beside the globe, the later steps alone), hands
// each step its inputs and passes its callbacks to the model. While the flow waits for the
// session or for routing a spinner replaces the step; a failed profile load shows its message
// with "Try again". In preview the banner floats at the top. `finish` ends the run.
Item {
    id: root

    property bool isPreview: false
    property OnboardingServices services: null
    // What the steps read besides their inputs.
    property AuthManager authManager: null
    property QtObject pushService: null
    readonly property alias model: flow

    signal finish(bool startFirstSession)

    OnboardingFlowModel {
        id: flow
        isPreview: root.isPreview
        services: root.services
        onFinished: startFirstSession => root.finish(startFirstSession)
    }

    Component.onCompleted: flow.start()

    function stepComponent(step) {
        if (step === OnboardingStep.Step.welcome)
            return welcomeStep
        return laterSteps.views ? laterSteps.views.component(step) : null
    }

    // The views of the steps after the welcome one, with every module they import, load from
    // their own file: after the welcome step's first frame, in the background, or at once when
    // the flow starts at or moves to a later step before that.
    Loader {
        id: laterSteps
        // Set once the views have what they read.
        readonly property Item views: item && item.flow ? item : null
        property bool welcomeDrawn: false
        active: welcomeDrawn || flow.step !== OnboardingStep.Step.welcome
        asynchronous: flow.step === OnboardingStep.Step.welcome
        source: "OnboardingStepViews.qml"
        onLoaded: {
            item.view = root
            item.flow = flow
        }
    }
    // Emitted on this thread while a frame is made; the timer fires once it has been drawn.
    Connections {
        target: laterSteps.active ? null : root.Window.window
        function onAfterAnimating() { afterFirstFrame.start() }
    }
    Timer {
        id: afterFirstFrame
        interval: 0
        onTriggered: laterSteps.welcomeDrawn = true
    }

    Item {
        id: content
        anchors.fill: parent
        visible: flow.showsStepContent

        Item {
            id: splitLayout
            anchors.fill: parent
            visible: flow.isSplitLayout

            // The step centred in the left half below the title band; a step taller than the
            // window scrolls, with a scroll bar that says so.
            Flickable {
                id: splitScroll
                objectName: "stepScroll"
                readonly property int topRoom: 44
                readonly property int bottomRoom: 16
                width: parent.width / 2
                height: parent.height
                contentWidth: width
                contentHeight: Math.max(height, splitStep.height + topRoom + bottomRoom)
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                // Drawn here rather than taken from a style, so the first frame loads no style.
                T.ScrollBar.vertical: T.ScrollBar {
                    id: splitScrollBar
                    policy: splitScroll.contentHeight > splitScroll.height ? T.ScrollBar.AlwaysOn
                                                                           : T.ScrollBar.AlwaysOff
                    visible: policy !== T.ScrollBar.AlwaysOff
                    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
                    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
                    padding: 2
                    minimumSize: width / height
                    contentItem: Rectangle {
                        implicitWidth: 6
                        implicitHeight: 6
                        radius: width / 2
                        // The Basic style's colours, which the scroll bar had when it came from there.
                        color: splitScrollBar.pressed ? "#353637" : "#bdbdbd"
                        opacity: 0.75
                    }
                }

                Loader {
                    id: splitStep
                    objectName: "stepView"
                    active: flow.isSplitLayout
                    width: flow.step === OnboardingStep.Step.welcome ? 400 : 360
                    x: Math.max(0, (splitScroll.width - width) / 2)
                    y: Math.max(splitScroll.topRoom, (splitScroll.contentHeight - height) / 2)
                    sourceComponent: active ? root.stepComponent(flow.step) : null
                }
            }

            OnboardingGlobe {
                objectName: "globe"
                x: parent.width / 2
                y: 24
                width: parent.width / 2
                height: parent.height - 48
            }
        }

        Loader {
            id: fullStep
            objectName: "stepView"
            anchors.fill: parent
            active: !flow.isSplitLayout
            sourceComponent: active ? root.stepComponent(flow.step) : null
        }
    }

    // What is shown only now and then (a failed route, the wait, the preview banner) is made
    // the first time it shows, so that a live run's first frame makes none of it.
    Loader {
        objectName: "routeError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: flow.resolveError !== ""
        active: false
        onVisibleChanged: if (visible) active = true
        Component.onCompleted: active = visible
        sourceComponent: Column {
            spacing: 14

            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: flow.resolveError
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: OnboardingPalette.secondaryText
                font: ShellFont.font(13)
            }
            ShellButton {
                objectName: "tryAgainButton"
                anchors.horizontalCenter: parent.horizontalCenter
                kind: ShellButtonStyle.Secondary
                text: "Try again"
                onClicked: flow.retryRoute()
            }
        }
    }

    Loader {
        objectName: "waitingSpinner"
        anchors.centerIn: parent
        visible: flow.resolveError === "" && flow.isWaiting
        active: false
        onVisibleChanged: if (visible) active = true
        Component.onCompleted: active = visible
        sourceComponent: OnboardingSpinner {
            size: 18
            color: OnboardingPalette.secondaryText
        }
    }

    Loader {
        objectName: "previewBanner"
        visible: root.isPreview
        anchors.top: parent.top
        anchors.topMargin: 5
        anchors.horizontalCenter: parent.horizontalCenter
        active: false
        onVisibleChanged: if (visible) active = true
        Component.onCompleted: active = visible
        sourceComponent: OnboardingPreviewBanner {
            step: flow.step
            onSelect: step => flow.selectStep(step)
            onExit: flow.exitPreview()
        }
    }

    Component {
        id: welcomeStep
        OnboardingWelcomeStep {
            isPreview: root.isPreview
            authManager: root.authManager
            onEmail: startsWithSignIn => flow.chooseEmail(startsWithSignIn)
            onAuthenticated: flow.handleAuthenticated()
        }
    }
}
