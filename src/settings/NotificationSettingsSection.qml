import QtQuick
import Vorla.Settings
import Vorla.UiKit

// The Notifications page: design reminders on this computer, over the application's push
// service `reminders` (enabled, busy, statusMessage; requestEnable/Disable/Refresh()): its
// message says what went wrong, or that the desktop runs no notification service. Showing the
// page asks the service to refresh.
Column {
    id: root

    property QtObject reminders
    property SettingsViewModel settings

    readonly property bool isEnabled: reminders !== null && reminders.enabled === true
    readonly property string errorText: reminders !== null && reminders.statusMessage ? reminders.statusMessage : ""

    spacing: 12

    Component.onCompleted: if (reminders) reminders.requestRefresh()

    SettingsSectionTitle {
        width: root.width
        text: qsTr("Notifications")
    }

    Rectangle {
        width: root.width
        height: box.implicitHeight + 32
        radius: 10
        color: ShellPalette.raisedSurface

        Column {
            id: box
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 14

            Item {
                width: parent.width
                height: Math.max(header.implicitHeight, status.implicitHeight)

                Column {
                    id: header
                    width: parent.width - status.width - 20
                    spacing: 5
                    Text {
                        text: qsTr("Design reminders")
                        color: ShellPalette.white
                        font: ShellFont.font(13, Font.Medium)
                    }
                    Text {
                        width: parent.width
                        text: qsTr("An occasional nudge to save or add a design. At most one push per week, during the day. We won’t send the same nudge by email and push.")
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(12)
                        wrapMode: Text.Wrap
                    }
                }
                Text {
                    id: status
                    objectName: "reminderStatus"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.isEnabled ? qsTr("On") : qsTr("Off")
                    color: ShellPalette.white
                    font: ShellFont.font(12, Font.Medium)
                }
            }

            ShellButton {
                objectName: "reminderToggle"
                text: root.isEnabled ? qsTr("Turn off on this computer") : qsTr("Enable on this computer")
                enabled: root.reminders !== null && root.reminders.busy !== true
                onClicked: root.isEnabled ? root.reminders.requestDisable() : root.reminders.requestEnable()
            }

            Text {
                objectName: "reminderError"
                width: parent.width
                visible: root.errorText !== ""
                textFormat: Text.PlainText
                text: root.errorText
                color: ShellPalette.warning
                font: ShellFont.font(12)
                wrapMode: Text.Wrap
                Accessible.name: text
            }

            SettingsLinkButton {
                objectName: "openNotificationSettings"
                text: qsTr("Open Notification Settings")
                systemImage: "arrow.up.forward.square"
                onClicked: root.settings.openNotificationSettings()
            }

            Text {
                width: parent.width
                text: qsTr("This setting applies to this computer. Email preferences are separate.")
                color: ShellPalette.secondaryText
                font: ShellFont.font(11)
                wrapMode: Text.Wrap
            }
        }
    }
}
