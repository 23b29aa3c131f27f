import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.AiTools

// A tile of the connect step's picker: the guide's badge and short name on a rounded panel,
// outlined and checked in blue while selected.
T.AbstractButton {
    id: control

    property var guide: ({})
    property string label
    property bool isSelected: false
    property bool showsChevron: false

    implicitWidth: 100
    implicitHeight: 100
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selectable: true
    Accessible.selected: isSelected

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 10

            MCPClientGuideBadge {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 42
                height: 42
                guide: control.guide
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 3

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: control.label
                    font: ShellFont.font(12.5, Font.Medium)
                    color: ShellPalette.bodyText
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, control.width - 16 - (control.showsChevron ? 12 : 0))
                }
                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: control.showsChevron
                    name: "chevron.down"
                    size: 9
                    weight: Font.DemiBold
                    color: ShellPalette.mutedText
                }
            }
        }
    }

    background: Rectangle {
        radius: 14
        color: ShellPalette.panelFill
        border.width: control.isSelected ? 1.5 : 1
        border.color: control.isSelected ? ShellPalette.accent : ShellPalette.rowSeparator

        Rectangle {
            visible: control.isSelected
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            width: 16
            height: 16
            radius: 8
            color: ShellPalette.accent

            ShellGlyph {
                anchors.centerIn: parent
                name: "checkmark"
                size: 8
                weight: Font.Black
                color: ShellPalette.white
            }
        }

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 14
        }
    }
}
