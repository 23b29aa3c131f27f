import QtQuick
import Vorla.UiKit

// The keyboard focus ring drawn around a control's background (place it inside the
// background item). Shown only for focus that came from the keyboard.
Rectangle {
    property bool shown: false
    property real cornerRadius: 6

    anchors.fill: parent
    anchors.margins: -3
    radius: cornerRadius + 3
    color: "transparent"
    border.width: 2
    border.color: ShellPalette.focusRing
    visible: shown
}
