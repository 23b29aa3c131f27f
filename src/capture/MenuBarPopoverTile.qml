import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// One of the tray popover's three large buttons: a glyph over its title on a rounded tile that
// lightens under the pointer. A click, Space or Return runs it.
T.AbstractButton {
    id: tile

    property string title
    property string glyphName
    property string tooltip

    readonly property bool isHovered: hovered

    implicitHeight: 64
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 0

    Accessible.role: Accessible.Button
    Accessible.name: title
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        ShellForeground.color: tile.isHovered ? "#f8f8f8" : "#d8d8d8"

        Column {
            anchors.centerIn: parent
            spacing: 6

            Item {
                width: glyph.implicitWidth
                height: 20
                anchors.horizontalCenter: parent.horizontalCenter

                ShellGlyph {
                    id: glyph
                    anchors.centerIn: parent
                    name: tile.glyphName
                    size: 16
                }
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: tile.title
                color: tile.isHovered ? "#f8f8f8" : "#d8d8d8"
                font: ShellFont.font(12, Font.Medium)
            }
        }
    }

    background: Rectangle {
        radius: 10
        color: tile.isHovered ? "#383838" : "#2f2f2f"

        ShellFocusRing {
            shown: tile.visualFocus
            cornerRadius: 10
        }
    }

    ShellTooltip {
        text: tile.tooltip
        isHovered: tile.hovered || tile.visualFocus
    }
}
