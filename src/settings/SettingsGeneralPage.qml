import QtQuick
import Vorla.Settings
import Vorla.UiKit

// The General page: the update check and the three switches stored as user defaults.
// `softwareUpdater` is the application's updater (canCheckForUpdates, checkForUpdates()).
Column {
    id: root

    property SettingsViewModel settings
    property QtObject softwareUpdater

    spacing: 12

    GroupedSectionStyle {
        width: root.width

        Column {
            width: parent.width

            SettingsRow {
                title: qsTr("Software Update")
                description: qsTr("Check for new versions of Vorla.")
                SettingsLinkButton {
                    objectName: "checkForUpdates"
                    text: qsTr("Check for Updates")
                    enabled: root.softwareUpdater !== null && root.softwareUpdater.canCheckForUpdates === true
                    onClicked: root.softwareUpdater.checkForUpdates()
                }
            }
            SettingsRow {
                title: qsTr("Open Library on launch")
                description: qsTr("Automatically show the Library window when Vorla starts.")
                ShellSwitch {
                    objectName: "openLibraryOnLaunch"
                    text: qsTr("Open library on launch")
                    checked: root.settings.switches.openLibraryOnLaunch
                    onToggled: root.settings.switches.openLibraryOnLaunch = checked
                }
            }
            SettingsRow {
                title: qsTr("Show system tray icon")
                description: qsTr("Display the tongue icon in the system tray. You can still use the taskbar or shortcut.")
                ShellSwitch {
                    objectName: "showMenuBarIcon"
                    text: qsTr("Show system tray icon")
                    checked: root.settings.switches.showMenuBarIcon
                    onToggled: root.settings.switches.showMenuBarIcon = checked
                }
            }
            SettingsRow {
                title: qsTr("Make samples private by default")
                description: qsTr("New samples will be private instead of public.")
                isLast: true
                ShellSwitch {
                    objectName: "defaultSamplesPrivate"
                    text: qsTr("Make samples private by default")
                    checked: root.settings.switches.defaultSamplesPrivate
                    onToggled: root.settings.switches.defaultSamplesPrivate = checked
                }
            }
        }
    }
}
