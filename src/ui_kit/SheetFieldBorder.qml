import QtQuick
import Vorla.UiKit

// The 1-pt border of a sheet text field, laid over the field's fill: accent at 60 % while
// `focused`, else white at 8 %.
Rectangle {
    property bool focused: false

    anchors.fill: parent
    radius: 8
    color: "transparent"
    border.width: 1
    border.color: focused ? Qt.rgba(ShellPalette.accent.r, ShellPalette.accent.g, ShellPalette.accent.b, 0.6)
                          : ShellPalette.white8
}
