import QtQuick
import Vorla.UiKit

// The box of a group of settings rows: the content inset 16 left and right and 2 above and
// below on a 1e1e1e rounded panel with a 292929 border. Give the content `width: parent.width`.
Rectangle {
    id: root

    default property alias content: holder.data

    implicitWidth: holder.implicitWidth + 32
    implicitHeight: holder.implicitHeight + 4
    radius: 12
    color: ShellPalette.panelFill
    border.width: 1
    border.color: ShellPalette.rowSeparator

    Item {
        id: holder
        x: 16
        y: 2
        width: root.width - 32
        height: root.height - 4
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
