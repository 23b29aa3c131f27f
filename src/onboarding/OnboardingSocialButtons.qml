import QtQuick
import QtQuick.Templates as T
import Vorla.Account
import Vorla.Onboarding
import Vorla.StepControls
import Vorla.UiKit

// "Continue with Google" and "Continue with Apple": the browser sign-in of the account, each
// shown only where the backend offers it (the local service offers neither; `offersAny` tells
// the host). While an attempt runs the buttons are disabled (the running one keeps full
// opacity and shows a spinner with "Connecting…") and "Cancel" gives the browser sign-in up.
// `isBusy` is shared with the host. `error` carries "" when an attempt starts and the failure
// text when it fails. Where no browser could be opened the attempt goes on, and the sign-in
// page's link shows under the buttons for the person to open by hand.
Column {
    id: root

    property bool isPreview: false
    property string mode: "signup"
    property AuthManager authManager: null
    property alias isBusy: controller.isBusy
    // What the backend offers; without an account store (a preview) both show.
    readonly property SignInProviders providers: authManager ? authManager.providers : null
    readonly property bool offersGoogle: isPreview || !providers || providers.google
    readonly property bool offersApple: isPreview || !providers || providers.apple
    readonly property bool offersAny: offersGoogle || offersApple
    readonly property SocialSignInController controller: SocialSignInController {
        id: controller
        isPreview: root.isPreview
        mode: root.mode
        authManager: root.authManager
        onError: text => root.error(text)
        onAuthenticated: root.authenticated()
    }

    signal error(string text)
    signal authenticated()

    spacing: 10

    onProvidersChanged: if (providers) providers.load()
    Component.onCompleted: if (providers) providers.load()

    component ProviderButton: T.AbstractButton {
        id: button

        property string provider
        property url mark
        readonly property bool isActive: controller.active === provider

        width: root.width
        implicitHeight: Math.max(46, title.implicitHeight + 12)
        enabled: root.enabled && !controller.isBusy
        opacity: controller.isBusy && !isActive ? 0.5 : 1
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        containmentMask: ShellRoundedHitShape { item: button; radius: button.height / 2 }
        Accessible.role: Accessible.Button
        Accessible.name: title.text
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: controller.signIn(provider)

        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 10

                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18

                    Image {
                        anchors.fill: parent
                        visible: !button.isActive
                        source: button.mark
                        sourceSize: Qt.size(36, 36)
                        smooth: true
                    }
                    OnboardingSpinner {
                        anchors.centerIn: parent
                        visible: button.isActive
                        size: 14
                    }
                }
                Text {
                    id: title
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: button.provider === "google" ? controller.googleTitle : controller.appleTitle
                    color: OnboardingPalette.primaryText
                    font: ShellFont.font(14, Font.Medium)
                }
            }
        }
        background: Rectangle {
            radius: height / 2
            color: button.hovered && button.enabled ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.15)

            ShellFocusRing {
                shown: button.visualFocus
                cornerRadius: parent.radius
            }
        }
    }

    ProviderButton {
        objectName: "googleButton"
        visible: root.offersGoogle
        provider: "google"
        mark: "google-logo.svg"
    }
    ProviderButton {
        objectName: "appleButton"
        visible: root.offersApple
        provider: "apple"
        mark: "apple-logo.svg"
    }
    // Where no browser could be opened, the sign-in waits for its page to be opened by hand.
    ShellUnopenedLink {
        objectName: "signInUnopenedLink"
        width: root.width
        link: controller.isBusy && root.authManager ? root.authManager.socialSignInUnopenedUrl.toString() : ""
    }
    Text {
        objectName: "cancelSocialButton"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: controller.canCancel
        text: qsTr("Cancel")
        color: OnboardingPalette.secondaryText
        font: ShellFont.font(12.5, Font.Medium)
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: controller.cancel()

        TapHandler {
            cursorShape: Qt.PointingHandCursor
            onTapped: controller.cancel()
        }
    }
}
