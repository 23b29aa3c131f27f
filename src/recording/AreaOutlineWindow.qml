import QtQuick
import QtQuick.Shapes
import QtQuick.Window

// The dashed frame around an area being recorded, 4 outside it. Clicks pass through; only the
// frame is part of the window (the recorder masks the rest).
Window {
    id: root
    objectName: "areaOutlineWindow"

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowTransparentForInput
           | Qt.BypassWindowManagerHint
    color: "transparent"

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 0.85)
            strokeWidth: 1.5
            strokeStyle: ShapePath.DashLine
            dashPattern: [4, 2.667]
            fillColor: "transparent"
            startX: 1.5; startY: 1.5
            PathLine { x: root.width - 1.5; y: 1.5 }
            PathLine { x: root.width - 1.5; y: root.height - 1.5 }
            PathLine { x: 1.5; y: root.height - 1.5 }
            PathLine { x: 1.5; y: 1.5 }
        }
    }
}
