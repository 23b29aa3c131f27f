import QtQuick
import Vorla.Capture
import Vorla.UiKit

// A step's preview of the captured image: fitted to the width, at most `maxImageHeight` high,
// centred, with rounded corners, a thin border and a soft shadow.
Item {
    id: root

    property var image
    property size imageSize
    property real maxImageHeight: 200
    property real cornerRadius: 10
    property real shadowOpacity: 0.4
    property real shadowBlur: 16
    property real shadowOffset: 6

    readonly property real aspect: imageSize.width > 0 && imageSize.height > 0 ? imageSize.height / imageSize.width : 0
    readonly property real shownHeight: aspect > 0 ? Math.min(maxImageHeight, width * aspect) : 0
    readonly property real shownWidth: aspect > 0 ? shownHeight / aspect : 0

    implicitHeight: shownHeight
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("Captured image")

    ShellShadow {
        x: frame.x
        y: frame.y
        width: frame.width
        height: frame.height
        cornerRadius: root.cornerRadius
        blur: root.shadowBlur
        offsetY: root.shadowOffset
        color: Qt.rgba(0, 0, 0, root.shadowOpacity)
    }

    FrozenImage {
        id: frame
        x: (root.width - width) / 2
        width: root.shownWidth
        height: root.shownHeight
        fillMode: FrozenImage.Stretch
        cornerRadius: root.cornerRadius
        image: root.image
    }

    Rectangle {
        anchors.fill: frame
        radius: root.cornerRadius
        color: "transparent"
        border.width: 0.5
        border.color: ShellPalette.separator
    }
}
