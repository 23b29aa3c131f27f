import QtQuick
import Vorla.Settings
import Vorla.UiKit

// The developer page: simulation switches, the onboarding preview and a real run after
// signing out, and a short dump of internal state. `softwareUpdater` is the application's
// updater; its adminSimulateUpdate flag is read and written directly.
Column {
    id: root

    property AdminModel admin
    property QtObject softwareUpdater

    spacing: 12

    Component.onCompleted: root.admin.appear()

    Row {
        spacing: 8
        Text {
            id: title
            text: qsTr("Admin")
            color: ShellPalette.bodyText
            font: ShellFont.font(13, Font.Medium)
        }
        Rectangle {
            anchors.verticalCenter: title.verticalCenter
            width: badge.implicitWidth + 12
            height: badge.implicitHeight + 4
            radius: height / 2
            color: "#ff9f0a"
            Text {
                id: badge
                anchors.centerIn: parent
                text: "DEV"
                color: "black"
                font: ShellFont.monospaced(9, Font.Black)
            }
        }
    }

    GroupedSectionStyle {
        width: root.width

        Column {
            width: parent.width

            SettingsRow {
                title: qsTr("Simulate Low Samples")
                description: qsTr("Show vorla profile as if you have < 5 samples.")
                ShellSwitch {
                    objectName: "simulateLowSamples"
                    text: qsTr("Simulate Low Samples")
                    checked: root.admin.simulateLowSamples
                    onToggled: root.admin.simulateLowSamples = checked
                }
            }
            SettingsRow {
                title: qsTr("Onboarding")
                description: qsTr("Preview walks every step while signed in; sign-in, profile and saves are simulated. Sign out & start runs it for real.")
                Row {
                    spacing: 8
                    ShellButton {
                        objectName: "previewOnboarding"
                        controlSize: ShellButtonStyle.Small
                        text: qsTr("Preview")
                        onClicked: root.admin.startPreview()
                    }
                    ShellButton {
                        objectName: "signOutAndStart"
                        controlSize: ShellButtonStyle.Small
                        text: qsTr("Sign out & start")
                        onClicked: root.admin.signOutAndStart()
                    }
                }
            }
            SettingsRow {
                title: qsTr("Simulate Update Available")
                description: qsTr("Show the rail update button as if a new version exists.")
                ShellSwitch {
                    objectName: "simulateUpdate"
                    text: qsTr("Simulate Update Available")
                    enabled: root.softwareUpdater !== null
                    checked: root.softwareUpdater !== null && root.softwareUpdater.adminSimulateUpdate === true
                    onToggled: root.softwareUpdater.adminSimulateUpdate = checked
                }
            }
            Column {
                width: parent.width
                topPadding: 12
                bottomPadding: 12
                spacing: 4
                Text {
                    text: qsTr("State")
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(12, Font.Medium)
                }
                Repeater {
                    model: [
                        { name: "syncStateLine", text: root.admin.syncStateLine },
                        { name: "apiKeyLine", text: root.admin.apiKeyLine },
                        { name: "userIdLine", text: root.admin.userIdLine }
                    ]
                    Text {
                        required property var modelData
                        objectName: modelData.name
                        textFormat: Text.PlainText
                        text: modelData.text
                        color: ShellPalette.tertiaryText
                        font: ShellFont.monospaced(11)
                    }
                }
            }
        }
    }
}
