import QtQuick
import Vorla.Settings
import Vorla.UiKit

// The "Keyboard" section of the capture page: the global shortcut's preset, whether it is
// registered, and a retry when it is not.
Column {
    id: root

    property SettingsViewModel settings

    spacing: 12

    SettingsSectionTitle {
        width: root.width
        text: qsTr("Keyboard")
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

                Item {
                    width: parent.width
                    height: Math.max(shortcutTexts.implicitHeight, picker.implicitHeight)

                    Column {
                        id: shortcutTexts
                        width: parent.width - picker.width - 16
                        spacing: 3
                        Text {
                            text: qsTr("Global shortcut")
                            color: ShellPalette.white
                            font: ShellFont.font(13, Font.Medium)
                        }
                        Text {
                            objectName: "shortcutSubtitle"
                            width: parent.width
                            textFormat: Text.PlainText
                            text: root.settings.capture.shortcutSubtitle
                            color: ShellPalette.secondaryText
                            font: ShellFont.font(12)
                            wrapMode: Text.Wrap
                        }
                    }
                    SettingsPresetPicker {
                        id: picker
                        objectName: "presetPicker"
                        anchors.right: parent.right
                        width: 180
                        labels: root.settings.capture.presetLabels
                        selectedIndex: root.settings.capture.selectedPreset
                        onChosen: index => root.settings.capture.selectedPreset = index
                    }
                }

                Row {
                    spacing: 8
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: statusText.color
                    }
                    Text {
                        id: statusText
                        objectName: "shortcutStatus"
                        textFormat: Text.PlainText
                        text: root.settings.capture.globalShortcutReady ? qsTr("Shortcut active") : qsTr("Shortcut unavailable")
                        color: root.settings.capture.globalShortcutReady ? "#30d158" : ShellPalette.warning
                        font: ShellFont.font(12, Font.Medium)
                    }
                }

                Text {
                    width: parent.width
                    visible: !root.settings.capture.globalShortcutReady
                    objectName: "shortcutExplanation"
                    textFormat: Text.PlainText
                    text: root.settings.capture.shortcutExplanation
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(12)
                    wrapMode: Text.Wrap
                }
                ShellButton {
                    objectName: "tryAgain"
                    visible: !root.settings.capture.globalShortcutReady
                    text: qsTr("Try again")
                    onClicked: root.settings.capture.retryShortcut()
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: ShellPalette.rowSeparator
            }

            Text {
                width: parent.width
                topPadding: 12
                bottomPadding: 12
                text: qsTr("Vorla registers only your chosen shortcut. Screen capture is needed to capture an image; uploads work without it.")
                color: ShellPalette.tertiaryText
                font: ShellFont.font(11)
                wrapMode: Text.Wrap
            }
        }
    }
}
