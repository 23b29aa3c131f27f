import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Vorla.Account
import Vorla.Capture
import Vorla.Library
import Vorla.Sync

// The popover of the tray icon. Its capture tiles arrive with the capture work; until then it
// opens Vorla and quits it. It hides as soon as it loses the focus.
Window {
    id: root
    objectName: "menuBarPopover"
    flags: Qt.Tool | Qt.FramelessWindowHint
    width: 280
    height: 132
    color: "#242424"

    property CaptureManager captureManager
    property AuthManager authManager
    property LibraryStore libraryStore
    property CloudSyncService cloudSync

    signal openRequested()
    signal quitRequested()

    onActiveChanged: if (!active) visible = false

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Label {
            text: "Vorla"
            color: "#f8f8f8"
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        Button {
            objectName: "openButton"
            width: parent.width
            text: "Open Vorla"
            onClicked: {
                root.visible = false
                root.openRequested()
            }
        }
        Button {
            objectName: "quitButton"
            width: parent.width
            text: "Quit Vorla"
            onClicked: root.quitRequested()
        }
    }
}
