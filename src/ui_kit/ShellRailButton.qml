import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A navigation button of the rail, 32 × 32: the glyph `systemImage` (`selectedImage` while
// selected, when given), an optional blue badge dot, and `help` as tooltip and accessible name.
T.AbstractButton {
    id: control

    property string systemImage
    property string selectedImage
    property string help
    property bool isSelected: false
    property bool badge: false

    implicitWidth: 32
    implicitHeight: 32
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: help
    Accessible.selectable: true
    Accessible.selected: isSelected

    contentItem: Item {
        ShellGlyph {
            anchors.centerIn: parent
            name: control.isSelected && control.selectedImage !== "" ? control.selectedImage : control.systemImage
            size: 15
            color: control.isSelected ? ShellPalette.titleText : ShellPalette.iconGlyph
        }
    }

    background: Rectangle {
        radius: 8
        color: control.isSelected ? "#363636" : control.hovered ? ShellPalette.overlayCardFill : "transparent"

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 8
        }

        // 7-pt dot with a 1.5-pt ring in the rail's colour, on the top-trailing corner.
        Rectangle {
            visible: control.badge
            x: parent.width - width + 1
            y: -1
            width: 7 + 3
            height: width
            radius: width / 2
            color: ShellPalette.accent
            border.width: 1.5
            border.color: "#242424"
        }
    }

    ShellTooltip {
        text: control.help
        placement: ShellTooltipPlacement.Trailing
        isHovered: control.hovered || control.visualFocus
    }
}
