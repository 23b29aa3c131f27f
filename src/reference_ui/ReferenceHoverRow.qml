import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A clickable full-width row that lights up under the pointer. Its content lines up with the
// neighbours' edges while the highlight (radius 9) reaches 8 beyond them on each side; all of
// it takes clicks. Put the row's content inside it; `clicked` is the row's action.
T.AbstractButton {
    id: control

    default property alias content: holder.data

    implicitHeight: holder.childrenRect.height
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    containmentMask: Item { x: -8; width: control.width + 16; height: control.height }

    background: Rectangle {
        x: -8
        width: control.width + 16
        height: control.height
        radius: 9
        color: control.hovered ? "#262626" : "transparent"

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 9
        }
    }

    contentItem: Item {
        id: holder
    }
}
