import QtQuick
import QtQuick.Controls
import Vorla.Account
import Vorla.App
import Vorla.Capture
import Vorla.Library
import Vorla.Onboarding
import Vorla.Sync
import Vorla.UiKit

// The "library" window, the main window. Its root view arrives with the main window work;
// until then it carries the menu commands and says where the account stands.
ApplicationWindow {
    id: root
    objectName: "library"
    title: "Vorla"
    width: 1060
    height: 700
    color: "#242424"

    property FirstSessionJourney firstSessionJourney
    property MacPushService pushService
    property AuthManager authManager
    property LibraryStore libraryStore
    property CloudSyncService cloudSync
    property SoftwareUpdater softwareUpdater
    property SavedSamplesService savedSamplesService
    property CaptureManager captureManager
    property OnboardingController onboarding
    property AppCommands commands

    readonly property bool settling: authManager !== null
                                     && (authManager.phase === AuthManager.awaitingInitialSession
                                         || authManager.phase === AuthManager.bootstrapping)

    // The menu commands in menu order.
    readonly property list<Action> commandActions: [settingsAction, checkForUpdatesAction, newScreenshotAction,
                                                   newRecordingAction, uploadImageAction]

    Action {
        id: settingsAction
        text: "Settings…"
        shortcut: root.commands ? root.commands.settingsShortcut : ""
        onTriggered: root.commands.openSettings()
    }
    Action {
        id: checkForUpdatesAction
        text: "Check for Updates..."
        enabled: root.commands !== null && root.commands.checkForUpdatesEnabled
        onTriggered: root.commands.checkForUpdates()
    }
    Action {
        id: newScreenshotAction
        text: "New Screenshot"
        enabled: root.commands !== null && root.commands.newScreenshotEnabled
        onTriggered: root.commands.newScreenshot()
    }
    Action {
        id: newRecordingAction
        text: "New Recording"
        onTriggered: root.commands.newRecording()
    }
    Action {
        id: uploadImageAction
        text: "Upload Image…"
        shortcut: root.commands ? root.commands.uploadImageShortcut : ""
        onTriggered: root.commands.uploadImage()
    }

    menuBar: MenuBar {
        Menu {
            title: "Vorla"
            MenuItem { action: settingsAction }
            MenuSeparator {}
            MenuItem { action: checkForUpdatesAction }
        }
        Menu {
            title: "File"
            MenuItem { action: newScreenshotAction }
            MenuItem { action: newRecordingAction }
            MenuItem { action: uploadImageAction }
        }
    }

    Label {
        anchors.centerIn: parent
        text: root.settling ? "Signing you in…" : "Your library"
        color: "#f8f8f8"
        font.pixelSize: 17
    }

    // What a check for updates that the user asked for found.
    ShellAlert {
        objectName: "updateAlert"
        presenter: root.softwareUpdater ? root.softwareUpdater.alerts : null
    }
}
