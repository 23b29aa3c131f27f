import QtQuick
import Vorla.UiKit

// Clips its content to a rounded rectangle of `cornerRadius` and draws a 0.5-pt separator
// border along it. Content that can round itself (the kit's images, Rectangles) is rounded
// on every renderer; see ShellRoundedClip.
Item {
    id: root

    property real cornerRadius: 6
    // The border's colour. Over a known backdrop, give its opaque mix with the separator
    // (`Qt.tint(backdrop, ShellPalette.separator)`): the software renderer draws a see-through
    // border at many times the cost of an opaque one, on every frame that moves it.
    property color borderColor: ShellPalette.separator
    // Without clip and border: for content that rounds itself and draws its own border (an
    // image with an opaque backdrop, see RoundedImageItem.backdropColor).
    property bool framed: true
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    ShellRoundedClip {
        id: holder
        anchors.fill: parent
        cornerRadius: root.cornerRadius
        clip: root.framed
    }

    Rectangle {
        anchors.fill: parent
        visible: root.framed
        radius: root.cornerRadius
        color: "transparent"
        border.width: 0.5
        border.color: root.borderColor
    }
}
