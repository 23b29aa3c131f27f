import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The background of a row-like button: a faint rounded highlight (white at 5 %, radius 9)
// while the pointer is over the button or it is pressed, nothing otherwise. Use it as the
// button's background; the button needs hoverEnabled.
//
//   T.AbstractButton { hoverEnabled: true; background: VorlaRowButtonStyle { control: parent } }
Rectangle {
    property T.AbstractButton control

    readonly property bool highlighted: control !== null && (control.hovered || control.down)

    radius: 9
    color: highlighted ? ShellPalette.white5 : "transparent"

    ShellFocusRing {
        shown: control !== null && control.visualFocus
        cornerRadius: 9
    }
}
