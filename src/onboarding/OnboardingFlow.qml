import QtQuick
import QtQuick.Controls.Basic as Basic
import Vorla.Account
import Vorla.AiTools
import Vorla.Onboarding
import Vorla.Onboarding.Controls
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
        switch (step) {
        case OnboardingStep.Step.welcome: return welcomeStep
        case OnboardingStep.Step.account: return accountStep
        case OnboardingStep.Step.profile: return profileStep
        case OnboardingStep.Step.notifications: return notificationsStep
        case OnboardingStep.Step.collect: return collectStep
        default: return connectStep
        }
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

                Basic.ScrollBar.vertical: Basic.ScrollBar {
                    policy: splitScroll.contentHeight > splitScroll.height ? Basic.ScrollBar.AlwaysOn
                                                                           : Basic.ScrollBar.AlwaysOff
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

    Column {
        objectName: "routeError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: flow.resolveError !== ""
        spacing: 14

        Text {
            width: parent.width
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

    OnboardingSpinner {
        objectName: "waitingSpinner"
        anchors.centerIn: parent
        visible: flow.resolveError === "" && flow.isWaiting
        size: 18
        color: OnboardingPalette.secondaryText
    }

    OnboardingPreviewBanner {
        objectName: "previewBanner"
        visible: root.isPreview
        anchors.top: parent.top
        anchors.topMargin: 5
        anchors.horizontalCenter: parent.horizontalCenter
        step: flow.step
        onSelect: step => flow.selectStep(step)
        onExit: flow.exitPreview()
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
    Component {
        id: accountStep
        OnboardingAccountStep {
            isPreview: root.isPreview
            authManager: root.authManager
            startsWithSignIn: flow.startsWithSignIn
            onBack: flow.backToWelcome()
            onAuthenticated: flow.handleAuthenticated()
        }
    }
    Component {
        id: profileStep
        OnboardingProfileStep {
            isPreview: root.isPreview
            authManager: root.authManager
            onComplete: flow.advance()
        }
    }
    Component {
        id: notificationsStep
        OnboardingNotificationsStep {
            isPreview: root.isPreview
            services: root.services
            onContinued: flow.advance()
        }
    }
    Component {
        id: collectStep
        OnboardingCollectStep {
            isPreview: root.isPreview
            services: root.services
            collection: flow.collection
            savedCount: flow.savedCount
            onCollectionChanged: flow.collection = collection
            onSavedCountChanged: flow.savedCount = savedCount
            onContinued: flow.advance()
            onSkip: flow.skipCollect()
        }
    }
    Component {
        id: connectStep
        OnboardingConnectStep {
            isPreview: root.isPreview
            collectionName: flow.collectionName
            primaryTitle: flow.connectPrimaryTitle
            onBack: flow.backToCollect()
            onFinish: flow.completeConnect()
        }
    }
}
