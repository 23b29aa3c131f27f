import QtQuick
import Vorla.UiKit

// A tag pill: its content inset 10 left and right and 5 above and below on a capsule of the
// quaternary fill. `font` is the caption font for the content to use.
Rectangle {
    id: root

    default property alias content: holder.data
    readonly property font font: ShellFont.font(10)

    implicitWidth: holder.implicitWidth + 20
    implicitHeight: holder.implicitHeight + 10
    radius: height / 2
    color: ShellPalette.quaternaryFill

    Item {
        id: holder
        x: 10
        y: 5
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        width: implicitWidth
        height: implicitHeight
    }
}
