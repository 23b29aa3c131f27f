import QtQuick
import Vorla.Core

// The shape of a discover tile while designs load: the artwork frame, the avatar and two
// lines of text, pulsing between full and 55 % opacity (0.9 s each way). With reduced motion it
// holds still at the dim end.
Column {
    id: root

    // Set once shown: from then on the placeholder swings towards dim and back.
    property bool dim: false
    property real pulse: 1

    spacing: 10
    opacity: !dim ? 1 : MotionPreference.reduceMotion ? 0.55 : pulse
    Accessible.ignored: true

    Component.onCompleted: dim = true

    SequentialAnimation on pulse {
        running: root.dim && root.visible && !MotionPreference.reduceMotion
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 0.55; duration: 900; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.55; to: 1; duration: 900; easing.type: Easing.InOutQuad }
    }

    Rectangle {
        width: root.width
        height: root.width / 1.18
        radius: 16
        color: "#1f1f1f"
    }

    Row {
        spacing: 9

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            radius: 12
            color: "#242424"
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5

            Rectangle { width: 140; height: 9; radius: 4.5; color: "#242424" }
            Rectangle { width: 90; height: 8; radius: 4; color: "#222222" }
        }
    }
}
