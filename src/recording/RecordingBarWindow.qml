import QtQuick
import QtQuick.Window
import Vorla.Recording

// The recording bar's floating window: frameless, above other windows, sized to the bar. The
// recorder places it and shows it.
Window {
    id: root
    objectName: "recordingBarWindow"

    required property ScreenRecorder recorder

    title: "Vorla Recording"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: bar.implicitWidth
    height: bar.implicitHeight
    color: "#1c1c1c"

    RecordingBar {
        id: bar
        anchors.fill: parent
        recorder: root.recorder
    }
}
