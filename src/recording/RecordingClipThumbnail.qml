import QtQuick
import Vorla.Capture
import Vorla.UiKit
import Vorla.Recording

// The clip thumbnail of the details and saved steps: the first filmstrip frame filling a box
// 96 high and aspect × 96 wide (54 to 170), rounded 10, with a faint white border inside.
Item {
    id: thumbnail

    required property TrimSheetModel model

    implicitWidth: model.clip.thumbnailWidth
    implicitHeight: 96

    ShellRoundedClip {
        anchors.fill: parent
        cornerRadius: 10

        Rectangle {
            anchors.fill: parent
            color: "#262626"
        }
        FrozenImage {
            anchors.fill: parent
            image: thumbnail.model.playhead.firstFrame
            fillMode: FrozenImage.PreserveAspectCrop
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }
}
