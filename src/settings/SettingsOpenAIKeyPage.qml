import QtQuick
import Vorla.Settings
import Vorla.UiKit

// The OpenAI API key page: the key field with Save, show/hide and remove, the saved-key line
// and where keys are made. The key lives in the desktop's keyring only.
Column {
    id: root

    property OpenAIKeyModel keyModel

    spacing: 12

    Row {
        spacing: 8
        Text {
            id: pageTitle
            text: qsTr("OpenAI API Key")
            color: ShellPalette.bodyText
            font: ShellFont.font(13, Font.Medium)
        }
        Rectangle {
            anchors.verticalCenter: pageTitle.verticalCenter
            width: badge.implicitWidth + 12
            height: badge.implicitHeight + 4
            radius: height / 2
            color: Qt.rgba(0.04, 0.52, 1, 0.15)
            Text {
                id: badge
                anchors.centerIn: parent
                text: qsTr("Optional")
                color: "#0a84ff"
                font: ShellFont.font(10, Font.DemiBold)
            }
        }
    }

    GroupedSectionStyle {
        width: root.width

        Column {
            width: parent.width

            Column {
                width: parent.width
                topPadding: 12
                bottomPadding: 12
                spacing: 8

                Text {
                    width: parent.width
                    text: qsTr("Use your own OpenAI key for Vorla’s AI features. Requests then go to your OpenAI account.")
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(12)
                    wrapMode: Text.Wrap
                }

                Item {
                    width: parent.width
                    height: Math.max(fieldBox.height, saveButton.implicitHeight)

                    Rectangle {
                        id: fieldBox
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - trailing.width - 8
                        height: Math.max(28, keyField.implicitHeight + 12)
                        radius: height / 2
                        color: ShellPalette.quaternaryFill

                        ShellTextField {
                            id: keyField
                            objectName: "apiKeyField"
                            anchors.fill: parent
                            leftPadding: 10
                            rightPadding: 10
                            topPadding: 6
                            bottomPadding: 6
                            placeholderText: "sk-..."
                            echoMode: root.keyModel.isApiKeyVisible ? TextInput.Normal : TextInput.Password
                            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                            text: root.keyModel.apiKey
                            onTextEdited: root.keyModel.apiKey = text
                            onAccepted: root.keyModel.saveAPIKey(text)
                            Accessible.name: qsTr("OpenAI API key")
                        }
                    }

                    Row {
                        id: trailing
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        ShellButton {
                            id: saveButton
                            objectName: "saveApiKey"
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Save")
                            enabled: root.keyModel.saveEnabled
                            onClicked: root.keyModel.saveAPIKey(root.keyModel.apiKey)
                        }
                        ShellIconButton {
                            objectName: "toggleKeyVisible"
                            anchors.verticalCenter: parent.verticalCenter
                            systemImage: root.keyModel.isApiKeyVisible ? "eye.slash" : "eye"
                            help: root.keyModel.isApiKeyVisible ? qsTr("Hide key") : qsTr("Show key")
                            onClicked: root.keyModel.isApiKeyVisible = !root.keyModel.isApiKeyVisible
                        }
                        ShellGlyph {
                            visible: root.keyModel.hasSavedKey
                            anchors.verticalCenter: parent.verticalCenter
                            name: "checkmark.circle.fill"
                            size: 14
                            color: "#30d158"
                        }
                        ShellIconButton {
                            objectName: "removeApiKey"
                            visible: root.keyModel.hasSavedKey
                            anchors.verticalCenter: parent.verticalCenter
                            systemImage: "trash"
                            size: 12
                            help: qsTr("Remove key")
                            onClicked: root.keyModel.confirmRemoval()
                        }
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: ShellPalette.rowSeparator
            }

            Column {
                width: parent.width
                topPadding: 12
                bottomPadding: 12
                spacing: 4

                Text {
                    objectName: "apiKeyError"
                    width: parent.width
                    visible: text !== ""
                    textFormat: Text.PlainText
                    text: root.keyModel.apiKeyError
                    color: ShellPalette.destructive
                    font: ShellFont.font(11)
                    wrapMode: Text.Wrap
                }
                Row {
                    objectName: "savedKeyLine"
                    visible: root.keyModel.hasSavedKey
                    spacing: 4
                    ShellGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "infinity"
                        size: 10
                        color: "#30d158"
                    }
                    Text {
                        text: qsTr("Key saved · requests use your OpenAI account")
                        color: "#30d158"
                        font: ShellFont.font(11, Font.Medium)
                    }
                }
                Row {
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Stored locally in your keyring — never sent to our servers.")
                        color: ShellPalette.tertiaryText
                        font: ShellFont.font(11)
                    }
                    SettingsLinkButton {
                        objectName: "getApiKey"
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Get an API key")
                        textSize: 11
                        onClicked: root.keyModel.openAPIKeysPage()
                    }
                }
            }
        }
    }
}
