import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// An icon-only button in a 26 × 26 square, with `help` as its accessible name and tooltip.
T.AbstractButton {
    id: control

    property string systemImage
    property string help
    property real size: 13
    property bool isEnabled: true
    property int tooltipPlacement: ShellTooltipPlacement.Below

    enabled: isEnabled
    implicitWidth: 26
    implicitHeight: 26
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
            color: control.enabled ? ShellPalette.iconGlyph : ShellPalette.iconGlyphDisabled
        }
    }

    background: Rectangle {
        radius: 6
        color: control.hovered && control.enabled ? ShellPalette.iconButtonHover : "transparent"

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 6
        }
    }

    ShellTooltip {
        text: control.help
        placement: control.tooltipPlacement
        isHovered: control.hovered || control.visualFocus
    }
}
