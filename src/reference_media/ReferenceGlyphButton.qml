import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A plain glyph button whose whole square takes clicks, with `help` as its tooltip and
// accessible name.
T.AbstractButton {
    id: control

    property string systemImage
    property real size: 13
    property real side: 30
    property color color: ShellPalette.titleText
    property int weight: Font.Normal
    property string help

    implicitWidth: side
    implicitHeight: side
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: help

    contentItem: Item {
        ShellGlyph {
            anchors.centerIn: parent
            name: control.systemImage
            size: control.size
            color: control.color
            weight: control.weight
            opacity: control.down ? 0.7 : 1
        }
    }
    background: Item {}

    ShellTooltip {
        text: control.help
        isHovered: control.help !== "" && (control.hovered || control.visualFocus)
    }
}
