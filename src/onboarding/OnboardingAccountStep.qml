import QtQuick
import Vorla.Account
import Vorla.Onboarding
import Vorla.StepControls
import Vorla.UiKit

// The e-mail sign-up and sign-in step: the address first, then the password; in sign-in mode
// also Google and Apple. Sign-up and sign-in share the page and switch with the row at the
// bottom. While an attempt runs the form, the mode switch and Back are disabled.
Item {
    id: root

    property bool isPreview: false
    property bool startsWithSignIn: false
    property AuthManager authManager: null
    readonly property AccountStepController controller: AccountStepController {
        id: controller
        isPreview: root.isPreview
        startsWithSignIn: root.startsWithSignIn
        authManager: root.authManager
        onBack: root.back()
        onAuthenticated: root.authenticated()
        onFocusRequested: field => {
            if (field === AccountStepController.Field.email)
                emailField.input.forceActiveFocus()
            else if (field === AccountStepController.Field.password && passwordField.visible)
                passwordField.input.forceActiveFocus()
        }
    }
    readonly property bool isSignIn: controller.mode === AccountStepController.Mode.signin
    readonly property bool isBusy: controller.isEmailBusy || controller.isSocialBusy

    signal back()
    signal authenticated()

    implicitWidth: 360
    implicitHeight: column.implicitHeight

    Component.onCompleted: controller.handleAppear()

    Column {
        id: column
        width: root.width
        spacing: 0

        OnboardingLogo {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 40
        }
        Text {
            objectName: "title"
            topPadding: 18
            bottomPadding: root.isSignIn ? 28 : 32
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: controller.title
            wrapMode: Text.Wrap
            color: OnboardingPalette.primaryText
            font: ShellFont.font(28, Font.DemiBold, -0.4)
        }

        OnboardingSocialButtons {
            id: social
            objectName: "socialButtons"
            width: parent.width
            visible: root.isSignIn && offersAny
            enabled: !controller.isEmailBusy
            isPreview: root.isPreview
            mode: "signin"
            authManager: root.authManager
            onIsBusyChanged: controller.isSocialBusy = isBusy
            onError: text => controller.error = text
            onAuthenticated: root.authenticated()
        }
        Row {
            objectName: "orDivider"
            visible: root.isSignIn && social.offersAny
            topPadding: 20
            bottomPadding: 20
            spacing: 14
            Rectangle { anchors.verticalCenter: orWord.verticalCenter; width: (column.width - orWord.width - 28) / 2; height: 1; color: OnboardingPalette.barRule }
            Text { id: orWord; text: "or"; color: OnboardingPalette.mutedText; font: ShellFont.font(12) }
            Rectangle { anchors.verticalCenter: orWord.verticalCenter; width: (column.width - orWord.width - 28) / 2; height: 1; color: OnboardingPalette.barRule }
        }

        Column {
            width: parent.width
            spacing: 12
            enabled: !root.isBusy

            OnboardingField {
                id: emailField
                objectName: "emailField"
                width: parent.width
                placeholder: "Enter your email address"
                text: controller.email
                isFocused: input.activeFocus
                onTextChanged: controller.email = text
                onAccepted: controller.submit()
            }
            OnboardingField {
                id: passwordField
                objectName: "passwordField"
                width: parent.width
                visible: controller.emailStep
                placeholder: controller.passwordPlaceholder
                text: controller.password
                isSecure: true
                isFocused: input.activeFocus
                onTextChanged: controller.password = text
                onAccepted: controller.submit()
            }
            Item {
                width: parent.width
                height: forgot.implicitHeight
                visible: controller.emailStep && root.isSignIn

                OnboardingTextButton {
                    id: forgot
                    objectName: "forgotPasswordButton"
                    anchors.right: parent.right
                    title: "Forgot password?"
                    fontSize: 12
                    weight: Font.Normal
                    color: OnboardingPalette.mutedText
                    onClicked: ServiceWebPage.openServiceWebPage("/forgot-password")
                }
            }
            OnboardingPrimaryButton {
                objectName: "primaryButton"
                width: parent.width
                height: 46
                title: controller.primaryTitle
                isBusy: controller.isEmailBusy
                onClicked: controller.submit()
            }
        }

        Column {
            width: parent.width
            visible: controller.error !== ""
            topPadding: 16
            spacing: 10

            OnboardingMessage {
                objectName: "errorMessage"
                width: parent.width
                text: controller.error
                tone: OnboardingMessage.Tone.Error
            }
            OnboardingTextButton {
                objectName: "createAccountButton"
                visible: controller.showSignupAction
                title: "Create account with this email"
                fontSize: 12.5
                underline: true
                onClicked: controller.setMode(AccountStepController.Mode.signup)
            }
        }
        Item {
            width: parent.width
            height: notice.height + 16
            visible: controller.notice !== ""

            OnboardingMessage {
                id: notice
                objectName: "noticeMessage"
                y: 16
                width: parent.width
                text: controller.notice
                tone: OnboardingMessage.Tone.Info
            }
        }

        OnboardingTermsText {
            topPadding: 18
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
        }

        Item { width: 1; height: 20 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: controller.switchPrompt
                color: OnboardingPalette.mutedText
                font: ShellFont.font(13)
            }
            OnboardingTextButton {
                objectName: "switchModeButton"
                anchors.verticalCenter: parent.verticalCenter
                title: controller.switchTitle
                enabled: !root.isBusy
                onClicked: controller.setMode(root.isSignIn ? AccountStepController.Mode.signup
                                                            : AccountStepController.Mode.signin)
            }
        }

        Item { width: 1; height: 14 }
        OnboardingTextButton {
            objectName: "backButton"
            anchors.horizontalCenter: parent.horizontalCenter
            title: "Back"
            glyph: "arrow.left"
            fontSize: 12
            weight: Font.Normal
            color: OnboardingPalette.mutedText
            enabled: !root.isBusy
            onClicked: controller.goBack()
        }
    }
}
