import QtQuick
import QtQuick.Layouts
import Vorla.Account
import Vorla.Capture
import Vorla.UiKit

// The tray popover's content: with a ready account, the quick ways in (a screenshot, a
// recording, an image upload), the Discover, AI tools and Settings pages of the main window
// and Quit; otherwise an invitation to sign in. The windows and Quit are asked of the
// application through `requests`; the hosting window closes itself and reaches the recorder
// and the AI tools' status (later subsystems) through the signals and the plain properties
// below. Escape closes it.
Rectangle {
    id: popover

    property CaptureManager captureManager
    property AuthManager authManager
    // Where the popover's window, page, sign-in and Quit requests go.
    required property MenuBarRequests requests
    // The AI tools' connection, as the hosting window reads it: the badge shows once it is
    // known, "Connected" or "Connect".
    property bool connectionKnown: false
    property bool isConnected: false
    // Whether the recorder is recording (not counting down, choosing or saving): the
    // Recording tile then stops it.
    property bool isRecording: false

    readonly property bool isSignedIn: authManager !== null
                                       && authManager.phase === AuthManager.AuthPhase.ready

    // Hide the popover window.
    signal closeRequested()
    signal recordingRequested()
    signal stopRecordingRequested()

    Keys.onEscapePressed: closeRequested()

    function startScreenshot() {
        closeRequested()
        if (captureManager)
            captureManager.startCapture("menu_bar")
    }

    function recordingTileClicked() {
        const wasRecording = isRecording
        closeRequested()
        if (wasRecording)
            stopRecordingRequested()
        else
            recordingRequested()
    }

    // A page of the main window (or the window alone): the popover goes, the window comes up.
    function openInMainWindow(request) {
        closeRequested()
        request()
    }

    function uploadImage() {
        if (captureManager)
            captureManager.importImage("menu_bar")
    }

    implicitWidth: 340
    implicitHeight: isSignedIn ? signedInContent.implicitHeight : signedOutContent.implicitHeight + 32
    color: "#1d1d1d"

    ColumnLayout {
        id: signedInContent
        objectName: "signedInContent"
        visible: popover.isSignedIn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Layout.leftMargin: 14
            Layout.rightMargin: 8
            spacing: 6

            Text {
                text: "👅"
                font: ShellFont.font(13)
            }
            Text {
                text: "Vorla"
                color: "#e2e2e2"
                font: ShellFont.font(14, Font.DemiBold)
            }
            Item { Layout.fillWidth: true }
            ShellIconButton {
                objectName: "openButton"
                systemImage: "macwindow"
                help: "Open Vorla"
                size: 13
                tooltipPlacement: ShellTooltipPlacement.BelowTrailing
                Keys.onReturnPressed: clicked()
                onClicked: popover.openInMainWindow(popover.requests.mainWindowRequested)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 2
            spacing: 8

            MenuBarPopoverTile {
                objectName: "screenshotTile"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                title: "Screenshot"
                glyphName: "camera.viewfinder"
                tooltip: "New screenshot  " + CaptureShortcut.keysText
                onClicked: popover.startScreenshot()
            }
            MenuBarPopoverTile {
                objectName: "recordingTile"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                title: popover.isRecording ? "Stop" : "Recording"
                glyphName: popover.isRecording ? "stop.circle" : "record.circle"
                tooltip: popover.isRecording ? "Stop recording" : "New recording"
                onClicked: popover.recordingTileClicked()
            }
            MenuBarPopoverTile {
                objectName: "uploadTile"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                title: "Upload"
                glyphName: "vorla-upload"
                tooltip: "Upload an image"
                onClicked: popover.uploadImage()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 4
            implicitHeight: 1
            color: "#282828"
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            spacing: 0

            ShellRow {
                objectName: "discoverRow"
                Layout.fillWidth: true
                title: "Discover"
                icon: "vorla-discover"
                titleColor: "#d8d8d8"
                onClicked: popover.openInMainWindow(popover.requests.discoverRequested)
            }
            ShellRow {
                objectName: "aiToolsRow"
                Layout.fillWidth: true
                title: "AI tools"
                icon: "vorla-connect-ai"
                titleColor: "#d8d8d8"
                onClicked: popover.openInMainWindow(popover.requests.aiToolsRequested)
                trailing: [
                    Text {
                        objectName: "connectionBadge"
                        visible: popover.connectionKnown
                        textFormat: Text.PlainText
                        text: popover.isConnected ? "Connected" : "Connect"
                        color: popover.isConnected ? "#4ade80" : "#4587ec"
                        font: ShellFont.font(11.5)
                    }
                ]
            }
            ShellRow {
                objectName: "settingsRow"
                Layout.fillWidth: true
                title: "Settings"
                icon: "gearshape"
                titleColor: "#d8d8d8"
                onClicked: popover.openInMainWindow(popover.requests.settingsRequested)
                trailing: [
                    Text {
                        textFormat: Text.PlainText
                        text: ShortcutText.label("⌘,")
                        color: "#888888"
                        font: ShellFont.font(11.5)
                    }
                ]
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 4
            implicitHeight: 1
            color: "#282828"
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            Layout.leftMargin: 14
            Layout.rightMargin: 8
            spacing: 8

            Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
            ShellIconButton {
                objectName: "quitButton"
                systemImage: "power"
                help: "Quit Vorla"
                size: 12
                tooltipPlacement: ShellTooltipPlacement.BelowTrailing
                Keys.onReturnPressed: clicked()
                onClicked: popover.requests.quitRequested()
            }
        }
    }

    ColumnLayout {
        id: signedOutContent
        objectName: "signedOutContent"
        visible: !popover.isSignedIn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 0

        Text {
            Layout.bottomMargin: 10
            text: "👅"
            font: ShellFont.font(28)
        }
        Text {
            Layout.fillWidth: true
            text: "Sign in to start collecting"
            color: "#f8f8f8"
            font: ShellFont.font(14, Font.DemiBold)
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 3
            text: "Save designs you love and give your AI tools your vorla."
            color: "#888888"
            wrapMode: Text.WordWrap
            font: ShellFont.font(12)
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16

            ShellButton {
                objectName: "signInButton"
                kind: ShellButtonStyle.Primary
                text: "Sign in"
                Keys.onReturnPressed: clicked()
                onClicked: popover.requests.signInRequested()
            }
            Item { Layout.fillWidth: true }
            ShellIconButton {
                objectName: "signedOutQuitButton"
                systemImage: "power"
                help: "Quit Vorla"
                size: 12
                tooltipPlacement: ShellTooltipPlacement.BelowTrailing
                Keys.onReturnPressed: clicked()
                onClicked: popover.requests.quitRequested()
            }
        }
    }
}
