import QtQuick
import QtQuick.Templates as T
import Vorla.Account
import Vorla.Onboarding
import Vorla.StepControls
import Vorla.UiKit

// The first onboarding screen: the logo and headline, sign-in with Google or Apple where the
// backend offers them, the way into e-mail sign-up, "Log in" for people with an account, and the terms. While a browser
// sign-in runs nothing else can be pressed. The flow places it in a column 400 wide.
Item {
    id: root

    property bool isPreview: false
    property AuthManager authManager: null
    readonly property bool isBusy: social.isBusy
    property string error: ""

    // The user chose e-mail; true opens the account step in sign-in mode.
    signal email(bool startsWithSignIn)
    signal authenticated()

    implicitWidth: 400
    implicitHeight: column.implicitHeight

    Component.onCompleted: {
        if (!isPreview)
            AuthAnalytics.trackAuthViewed("welcome")
    }

    Column {
        id: column
        width: root.width
        spacing: 0

        OnboardingLogo { size: 44 }

        Text {
            topPadding: 22
            width: parent.width
            text: "Give your coding agents your eye for design."
            wrapMode: Text.Wrap
            color: OnboardingPalette.primaryText
            font: ShellFont.font(34, Font.DemiBold, -0.8)
        }
        Text {
            topPadding: 12
            width: parent.width
            text: "Save the designs you love. Codex, Claude Code and Cursor use them to build things that feel like yours."
            wrapMode: Text.Wrap
            color: OnboardingPalette.mutedText
            font: ShellFont.font(15)
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(fontInfo.pixelSize * 1.2) + 3
        }

        Item { width: 1; height: 36 }

        Column {
            width: parent.width
            spacing: 10

            OnboardingSocialButtons {
                id: social
                objectName: "socialButtons"
                width: parent.width
                visible: offersAny
                isPreview: root.isPreview
                mode: "signup"
                authManager: root.authManager
                onError: text => root.error = text
                onAuthenticated: root.authenticated()
            }

            T.AbstractButton {
                id: emailButton
                objectName: "emailButton"
                width: parent.width
                implicitHeight: Math.max(46, emailTitle.implicitHeight + 12)
                enabled: !root.isBusy
                opacity: root.isBusy ? 0.5 : 1
                focusPolicy: Qt.StrongFocus
                containmentMask: ShellRoundedHitShape { item: emailButton; radius: emailButton.height / 2 }
                Accessible.role: Accessible.Button
                Accessible.name: emailTitle.text
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: root.email(false)

                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 10
                        ShellGlyph {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            name: "envelope"
                            size: 15
                            color: OnboardingPalette.primaryText
                        }
                        Text {
                            id: emailTitle
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Continue with email"
                            color: OnboardingPalette.primaryText
                            font: ShellFont.font(14, Font.Medium)
                        }
                    }
                }
                background: Rectangle {
                    radius: height / 2
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.15)

                    ShellFocusRing {
                        shown: emailButton.visualFocus
                        cornerRadius: parent.radius
                    }
                }
            }
        }

        Item { width: 1; height: 12; visible: root.error !== "" }
        OnboardingMessage {
            objectName: "errorMessage"
            width: parent.width
            visible: root.error !== ""
            text: root.error
            tone: OnboardingMessage.Tone.Error
        }

        Item { width: 1; height: 24 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Already have an account?"
                color: OnboardingPalette.mutedText
                font: ShellFont.font(13)
            }
            OnboardingTextButton {
                objectName: "logInButton"
                anchors.verticalCenter: parent.verticalCenter
                title: "Log in"
                enabled: !root.isBusy
                dimsWhenDisabled: false
                onClicked: root.email(true)
            }
        }

        OnboardingTermsText {
            objectName: "welcomeTerms"
            topPadding: 14
            width: parent.width
        }
    }
}
