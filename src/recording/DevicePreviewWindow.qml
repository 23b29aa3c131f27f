import QtQuick
import QtQuick.Window
import QtMultimedia

// The live picture of the device being recorded, at the right edge of the screen. Its title is
// the device's name.
Window {
    id: root
    objectName: "devicePreviewWindow"

    flags: Qt.Tool | Qt.WindowStaysOnTopHint
    color: "black"

    VideoOutput {
        objectName: "devicePreviewOutput"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
    }
}
