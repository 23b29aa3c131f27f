import QtQuick
import Vorla.Account
import Vorla.Onboarding
import Vorla.StepControls
import Vorla.UiKit

// The profile step: the username (checked for a free name as it is typed) and the display
// name of the signed-in account, saved together. Return in either field saves. While a save
// runs the whole step is disabled.
Item {
    id: root

    property bool isPreview: false
    property AuthManager authManager: null
    readonly property ProfileStepController controller: ProfileStepController {
        id: controller
        isPreview: root.isPreview
        authManager: root.authManager
        onComplete: root.complete()
        onFocusRequested: field => {
            if (field === ProfileStepController.Field.username)
                usernameField.input.forceActiveFocus()
            else if (field === ProfileStepController.Field.displayName)
                displayNameField.input.forceActiveFocus()
        }
    }

    signal complete()

    implicitWidth: 360
    implicitHeight: column.implicitHeight

    Component.onCompleted: controller.appear()
    Component.onDestruction: controller.disappear()

    component FieldNote: Text {
        property bool isError: false
        width: parent.width
        wrapMode: Text.Wrap
        color: isError ? OnboardingPalette.errorText : OnboardingPalette.mutedText
        font: ShellFont.font(12)
    }
    component FieldLabel: Text {
        color: OnboardingPalette.secondaryText
        font: ShellFont.font(13, Font.Medium)
    }

    Column {
        id: column
        width: root.width
        spacing: 0
        enabled: !controller.isSaving

        OnboardingLogo { size: 40 }
        Text {
            topPadding: 18
            width: parent.width
            text: "Make Vorla yours."
            wrapMode: Text.Wrap
            color: OnboardingPalette.primaryText
            font: ShellFont.font(28, Font.DemiBold, -0.4)
        }
        Text {
            topPadding: 8
            bottomPadding: 30
            width: parent.width
            text: "Choose your username and display name to get started."
            wrapMode: Text.Wrap
            color: OnboardingPalette.mutedText
            font: ShellFont.font(14)
        }

        Column {
            width: parent.width
            spacing: 7

            FieldLabel { text: "Username" }
            OnboardingField {
                id: usernameField
                objectName: "usernameField"
                width: parent.width
                placeholder: "your-username"
                text: controller.username
                isFocused: input.activeFocus
                hasError: controller.usernameHasError
                onTextChanged: controller.username = text
                onAccepted: controller.save()

                Item {
                    objectName: "availabilityMark"
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16

                    OnboardingSpinner {
                        anchors.centerIn: parent
                        visible: controller.availability === ProfileStepController.Availability.checking
                        size: 12
                        color: OnboardingPalette.mutedText
                    }
                    ShellGlyph {
                        anchors.centerIn: parent
                        visible: controller.availability === ProfileStepController.Availability.available
                        name: "checkmark.circle.fill"
                        size: 13
                        color: "#4ade80"
                        Accessible.ignored: false
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "Available"
                    }
                }
            }
            FieldNote {
                objectName: "usernameNote"
                text: controller.usernameNote
                isError: controller.usernameHasError
            }
        }

        Column {
            width: parent.width
            topPadding: 18
            spacing: 7

            FieldLabel { text: "Display name" }
            OnboardingField {
                id: displayNameField
                objectName: "displayNameField"
                width: parent.width
                placeholder: "What should we call you?"
                text: controller.displayName
                isFocused: input.activeFocus
                hasError: controller.displayNameHasError
                onTextChanged: controller.displayName = text
                onAccepted: controller.save()
            }
            FieldNote {
                objectName: "displayNameNote"
                text: controller.displayNameNote
                isError: controller.displayNameHasError
            }
        }

        Item {
            width: parent.width
            height: message.height + 18
            visible: controller.error !== ""

            OnboardingMessage {
                id: message
                objectName: "errorMessage"
                y: 18
                width: parent.width
                text: controller.error
                tone: OnboardingMessage.Tone.Error
            }
        }

        Item { width: 1; height: 24 }
        OnboardingPrimaryButton {
            objectName: "primaryButton"
            width: parent.width
            height: 44
            title: controller.primaryTitle
            isBusy: controller.isSaving
            onClicked: controller.save()
        }

        Item { width: 1; height: 22; visible: signedIn.visible }
        Row {
            id: signedIn
            objectName: "signedInLine"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: controller.signedInEmail !== ""
            spacing: 4

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, column.width - other.width - dot.width - 8)
                textFormat: Text.PlainText
                text: "Signed in as " + controller.signedInEmail
                elide: Text.ElideMiddle
                color: OnboardingPalette.mutedText
                font: ShellFont.font(12)
            }
            Text {
                id: dot
                anchors.verticalCenter: parent.verticalCenter
                text: "·"
                color: OnboardingPalette.mutedText
                font: ShellFont.font(12)
            }
            OnboardingTextButton {
                id: other
                objectName: "useAnotherAccountButton"
                anchors.verticalCenter: parent.verticalCenter
                title: "Use another account"
                fontSize: 12
                weight: Font.Normal
                color: OnboardingPalette.secondaryText
                onClicked: controller.useAnotherAccount()
            }
        }
    }
}
