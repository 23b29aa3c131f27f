import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The rail's "Update available" button: a white download tray on a blue disc.
T.AbstractButton {
    id: control

    property string version

    implicitWidth: 31
    implicitHeight: 31
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: "Update available"
    Accessible.description: "Vorla " + version + " is ready to install"

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 23
            height: 23
            radius: width / 2
            color: "#0a84ff"

            ShellGlyph {
                anchors.centerIn: parent
                name: "tray.and.arrow.down"
                size: 11
                weight: Font.DemiBold
                color: ShellPalette.white
            }
        }
    }

    background: Rectangle {
        radius: 8
        color: control.hovered ? ShellPalette.overlayCardFill : "transparent"

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 8
        }
    }

    ShellTooltip {
        text: "Update available"
        placement: ShellTooltipPlacement.Trailing
        isHovered: control.hovered || control.visualFocus
    }
}
