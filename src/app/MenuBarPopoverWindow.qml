import QtQuick
import QtQuick.Window
import Vorla.Account
import Vorla.AiTools
import Vorla.Capture
import Vorla.Library
import Vorla.Recording
import Vorla.Sync

// The tray icon's popover: a frameless window, 340 wide and as tall as its content, that hides
// as soon as it loses the focus. It hands the popover the AI tools' connection, whether the
// recorder records and the tray icon's requests, and hides itself when the popover asks.
Window {
    id: root
    objectName: "menuBarPopover"
    flags: Qt.Tool | Qt.FramelessWindowHint
    width: 340
    height: popover.implicitHeight
    color: "#1d1d1d"

    property CaptureManager captureManager
    property AuthManager authManager
    property LibraryStore libraryStore
    property CloudSyncService cloudSync
    property MCPStatusService mcpStatus
    // The screen recorder: while it records, the Recording tile stops it; otherwise it opens it.
    property ScreenRecorder recorder
    // The tray icon's: the popover's window, page, sign-in and Quit requests.
    property MenuBarRequests requests

    onActiveChanged: if (!active) visible = false
    // Each showing asks for the connection again (the service skips a refresh within a minute).
    onVisibleChanged: if (visible && mcpStatus) mcpStatus.requestRefresh(false)

    MenuBarPopover {
        id: popover
        anchors.fill: parent
        focus: true
        captureManager: root.captureManager
        authManager: root.authManager
        requests: root.requests
        connectionKnown: root.mcpStatus !== null
                         && root.mcpStatus.statusKind !== MCPStatusService.StatusKind.Unknown
        isConnected: root.mcpStatus !== null
                     && root.mcpStatus.statusKind === MCPStatusService.StatusKind.Connected
        isRecording: root.recorder !== null && root.recorder.phase === RecorderPhases.Kind.Recording

        onCloseRequested: root.visible = false
        onRecordingRequested: if (root.recorder) root.recorder.open("menu_bar")
        onStopRecordingRequested: if (root.recorder) root.recorder.stop()
    }
}
