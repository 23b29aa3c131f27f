import QtQuick
import Vorla.Settings
import Vorla.UiKit

// The Account page: display name, username, public profile, e-mail and password, each with
// its editor, the lines saying how the last change went, and Sign Out. Return in a field
// saves nothing; only Save does.
Column {
    id: root

    property AccountSettingsModel account

    readonly property color green: "#30d158"
    readonly property color red: "#ff453a"
    readonly property color orange: "#ff9f0a"
    readonly property color blue: "#0a84ff"

    // A one-line field on a capsule; `prefix` sits inside the capsule before the text.
    component CapsuleField: Rectangle {
        id: capsule
        property alias text: input.text
        property alias placeholderText: input.placeholderText
        property alias echoMode: input.echoMode
        property alias inputMethodHints: input.inputMethodHints
        property alias fieldName: input.objectName
        property string prefix
        property color outline: "transparent"
        // The field takes the keyboard focus when its editor opens.
        property bool focusWhenShown: false
        signal edited(string text)

        onVisibleChanged: if (visible && focusWhenShown) input.forceActiveFocus()

        implicitWidth: 220
        implicitHeight: input.implicitHeight + 12
        radius: height / 2
        color: ShellPalette.quaternaryFill
        border.width: 1
        border.color: outline

        Text {
            id: prefixText
            visible: capsule.prefix !== ""
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: capsule.prefix
            color: ShellPalette.tertiaryText
            font: ShellFont.font(13)
        }
        ShellTextField {
            id: input
            x: prefixText.visible ? prefixText.x + prefixText.width + 4 : 10
            width: capsule.width - x - 10
            anchors.verticalCenter: parent.verticalCenter
            onTextEdited: capsule.edited(text)
        }
    }

    component EditorButtons: Row {
        id: buttons
        property bool saveEnabled: true
        property string name
        signal save()
        signal cancel()
        spacing: 8
        ShellButton {
            objectName: buttons.name + "Save"
            anchors.verticalCenter: parent.verticalCenter
            controlSize: ShellButtonStyle.Small
            text: qsTr("Save")
            enabled: buttons.saveEnabled
            onClicked: buttons.save()
        }
        SettingsLinkButton {
            objectName: buttons.name + "Cancel"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Cancel")
            textColor: ShellPalette.secondaryText
            onClicked: buttons.cancel()
        }
    }

    spacing: 12

    Text {
        text: qsTr("Account")
        color: ShellPalette.bodyText
        font: ShellFont.font(13, Font.Medium)
    }

    GroupedSectionStyle {
        width: root.width

        Column {
            width: parent.width

            SettingsAccountEditor {
                objectName: "displayNameRow"
                width: parent.width
                label: qsTr("Display Name")
                value: root.account.displayNameValue
                valueColor: root.account.hasDisplayName ? ShellPalette.secondaryText : ShellPalette.tertiaryText
                actionText: root.account.hasDisplayName ? qsTr("Edit") : qsTr("Add")
                editing: root.account.editingDisplayName
                onAction: root.account.editDisplayName()

                Row {
                    spacing: 8
                    CapsuleField {
                        fieldName: "displayNameField"
                        focusWhenShown: true
                        anchors.verticalCenter: parent.verticalCenter
                        placeholderText: qsTr("Your name")
                        text: root.account.draftDisplayName
                        onEdited: text => root.account.draftDisplayName = text
                    }
                    EditorButtons {
                        name: "displayName"
                        anchors.verticalCenter: parent.verticalCenter
                        onSave: root.account.saveDisplayName()
                        onCancel: root.account.cancelDisplayName()
                    }
                }
            }

            SettingsAccountEditor {
                objectName: "usernameRow"
                width: parent.width
                label: qsTr("Username")
                value: root.account.usernameValue
                actionText: qsTr("Edit")
                editing: root.account.editingUsername
                onAction: root.account.editUsername()

                Row {
                    spacing: 8
                    CapsuleField {
                        fieldName: "usernameField"
                        focusWhenShown: true
                        anchors.verticalCenter: parent.verticalCenter
                        prefix: "@"
                        placeholderText: qsTr("username")
                        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                        text: root.account.draftUsername
                        onEdited: text => root.account.draftUsername = text
                    }
                    ShellGlyph {
                        objectName: "usernameMark"
                        visible: root.account.usernameMark !== AccountSettingsModel.UsernameMark.None
                        anchors.verticalCenter: parent.verticalCenter
                        name: root.account.usernameMark === AccountSettingsModel.UsernameMark.Available ? "checkmark.circle.fill"
                                                                                                  : "xmark.circle.fill"
                        size: 14
                        color: root.account.usernameMark === AccountSettingsModel.UsernameMark.Available ? root.green : root.red
                    }
                    EditorButtons {
                        name: "username"
                        anchors.verticalCenter: parent.verticalCenter
                        saveEnabled: root.account.usernameSaveEnabled
                        onSave: root.account.saveUsername()
                        onCancel: root.account.cancelUsername()
                    }
                }
                Text {
                    objectName: "usernameTaken"
                    visible: root.account.usernameMark === AccountSettingsModel.UsernameMark.Taken
                    text: qsTr("This username is already taken")
                    color: Qt.rgba(1, 0.271, 0.227, 0.8)
                    font: ShellFont.font(11)
                }
            }

            Column {
                objectName: "publicProfileRow"
                width: parent.width

                Item {
                    width: parent.width
                    height: 12
                }
                Item {
                    width: parent.width
                    height: Math.max(profileTexts.implicitHeight, publicSwitch.implicitHeight)

                    Column {
                        id: profileTexts
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - publicSwitch.width - 8
                        spacing: 3
                        Text {
                            text: qsTr("Public Profile")
                            color: ShellPalette.white
                            font: ShellFont.font(13, Font.Medium)
                        }
                        Text {
                            objectName: "profileNeedsUsername"
                            visible: !root.account.hasUsername
                            text: qsTr("Set a username first")
                            color: ShellPalette.tertiaryText
                            font: ShellFont.font(12)
                        }
                        Row {
                            visible: root.account.hasUsername
                            spacing: 2
                            Text {
                                objectName: "profileAddress"
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: root.account.profileAddress
                                color: root.account.isProfilePublic ? root.blue : ShellPalette.tertiaryText
                                font: ShellFont.font(12)
                            }
                            ShellIconButton {
                                objectName: "openProfile"
                                visible: root.account.isProfilePublic
                                anchors.verticalCenter: parent.verticalCenter
                                systemImage: "arrow.up.right.square"
                                size: 10
                                help: qsTr("Open your public profile")
                                onClicked: root.account.openProfile()
                            }
                        }
                    }
                    ShellSwitch {
                        id: publicSwitch
                        objectName: "publicProfileSwitch"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Public Profile")
                        checked: root.account.isProfilePublic
                        // The switch follows the account: it moves once the change is saved.
                        onToggled: {
                            const wanted = checked
                            checked = Qt.binding(() => root.account.isProfilePublic)
                            root.account.setProfilePublic(wanted)
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: 12
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: ShellPalette.rowSeparator
                }
            }

            SettingsAccountEditor {
                objectName: "emailRow"
                width: parent.width
                label: qsTr("Email")
                value: root.account.emailValue
                actionText: qsTr("Edit")
                editing: root.account.editingEmail
                onAction: root.account.editEmail()

                Row {
                    spacing: 8
                    CapsuleField {
                        fieldName: "emailField"
                        focusWhenShown: true
                        anchors.verticalCenter: parent.verticalCenter
                        placeholderText: "you@example.com"
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        text: root.account.draftEmail
                        onEdited: text => root.account.draftEmail = text
                    }
                    EditorButtons {
                        name: "email"
                        anchors.verticalCenter: parent.verticalCenter
                        saveEnabled: root.account.emailSaveEnabled
                        onSave: root.account.saveEmail()
                        onCancel: root.account.cancelEmail()
                    }
                }
                Text {
                    text: qsTr("A confirmation email will be sent to the new address.")
                    color: ShellPalette.tertiaryText
                    font: ShellFont.font(11)
                }
            }

            SettingsAccountEditor {
                objectName: "passwordRow"
                width: parent.width
                label: qsTr("Password")
                value: "••••••••"
                actionText: qsTr("Change")
                editing: root.account.editingPassword
                onAction: root.account.changePassword()

                CapsuleField {
                    fieldName: "newPasswordField"
                    focusWhenShown: true
                    placeholderText: qsTr("New password")
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    text: root.account.draftPassword
                    onEdited: text => root.account.draftPassword = text
                }
                CapsuleField {
                    fieldName: "confirmPasswordField"
                    placeholderText: qsTr("Confirm password")
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    outline: root.account.passwordMismatch ? Qt.rgba(1, 0.271, 0.227, 0.4) : "transparent"
                    text: root.account.draftPasswordConfirm
                    onEdited: text => root.account.draftPasswordConfirm = text
                }
                Text {
                    objectName: "passwordMismatch"
                    visible: root.account.passwordMismatch
                    text: qsTr("Passwords don't match")
                    color: Qt.rgba(1, 0.271, 0.227, 0.8)
                    font: ShellFont.font(11)
                }
                Text {
                    objectName: "passwordTooShort"
                    visible: root.account.passwordTooShort
                    text: qsTr("Password must be at least 8 characters")
                    color: Qt.rgba(1, 0.624, 0.039, 0.8)
                    font: ShellFont.font(11)
                }
                EditorButtons {
                    name: "password"
                    saveEnabled: root.account.passwordSaveEnabled
                    onSave: root.account.savePassword()
                    onCancel: root.account.cancelPassword()
                }
            }

            Column {
                objectName: "successLine"
                visible: root.account.successLine !== ""
                width: parent.width
                topPadding: 12
                spacing: 12
                Row {
                    spacing: 8
                    ShellGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checkmark.circle.fill"
                        size: 13
                        color: root.green
                    }
                    Text {
                        objectName: "successText"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: root.account.successLine
                        color: root.green
                        font: ShellFont.font(12)
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: ShellPalette.rowSeparator
                }
            }

            Column {
                objectName: "errorLine"
                visible: root.account.errorLine !== ""
                width: parent.width
                topPadding: 12
                spacing: 12
                Row {
                    width: parent.width
                    spacing: 8
                    ShellGlyph {
                        id: errorGlyph
                        name: "exclamationmark.triangle.fill"
                        size: 13
                        color: root.red
                    }
                    Text {
                        objectName: "errorText"
                        width: parent.width - errorGlyph.width - 8
                        text: root.account.errorLine
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 0.271, 0.227, 0.9)
                        font: ShellFont.font(12)
                        wrapMode: Text.Wrap
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: ShellPalette.rowSeparator
                }
            }

            Item {
                width: parent.width
                height: signOutButton.implicitHeight + 24

                SettingsSignOutButton {
                    id: signOutButton
                    objectName: "signOut"
                    y: 12
                    onClicked: root.account.signOut()
                }
            }
        }
    }
}
