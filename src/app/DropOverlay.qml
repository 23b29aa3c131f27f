import QtQuick
import QtQuick.Shapes
import Vorla.Core
import Vorla.UiKit

// Shown while designs are dragged over the window: a dim veil, a dashed blue frame and a card
// that says whether a drop will be taken. It takes no pointer input.
Item {
    id: overlay

    property bool shown: false
    property string title
    property string subtitle

    opacity: shown ? 1 : 0
    visible: opacity > 0
    enabled: false

    Behavior on opacity {
        enabled: !MotionPreference.reduceMotion
        NumberAnimation { duration: 150 }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
    }

    // The dashed frame, 16 in from the edges: 9 on, 7 off, corner radius 18.
    Shape {
        id: frame
        objectName: "dropFrame"
        anchors.fill: parent
        anchors.margins: 16
        readonly property real r: 18
        readonly property real w: width - 2
        readonly property real h: height - 2
        ShapePath {
            strokeColor: "#4587ec"
            strokeWidth: 2
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [4.5, 3.5]
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            startX: 1 + frame.r
            startY: 1
            PathLine { x: 1 + frame.w - frame.r; y: 1 }
            PathArc { x: 1 + frame.w; y: 1 + frame.r; radiusX: frame.r; radiusY: frame.r }
            PathLine { x: 1 + frame.w; y: 1 + frame.h - frame.r }
            PathArc { x: 1 + frame.w - frame.r; y: 1 + frame.h; radiusX: frame.r; radiusY: frame.r }
            PathLine { x: 1 + frame.r; y: 1 + frame.h }
            PathArc { x: 1; y: 1 + frame.h - frame.r; radiusX: frame.r; radiusY: frame.r }
            PathLine { x: 1; y: 1 + frame.r }
            PathArc { x: 1 + frame.r; y: 1; radiusX: frame.r; radiusY: frame.r }
        }
    }

    Rectangle {
        objectName: "dropCard"
        anchors.centerIn: parent
        width: card.implicitWidth + 56
        height: card.implicitHeight + 44
        radius: 16
        color: "#2c2c2c"

        Column {
            id: card
            anchors.centerIn: parent
            spacing: 10

            ShellGlyph {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "vorla-upload"
                size: 26
                color: "#f8f8f8"
            }
            Text {
                objectName: "dropTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: overlay.title
                color: "#f8f8f8"
                font: ShellFont.font(17, Font.DemiBold)
            }
            Text {
                objectName: "dropSubtitle"
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: overlay.subtitle
                color: "#888888"
                font: ShellFont.font(13)
            }
        }
    }
}
