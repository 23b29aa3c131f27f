import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// One of the bar's four mode buttons: the glyph above the title in a 76 × 60 frame, on a faint
// rounded fill while hovered or pressed.
T.AbstractButton {
    id: control

    property string glyph
    property string help

    implicitWidth: 76
    implicitHeight: Math.max(60, column.implicitHeight + 12)
    hoverEnabled: true

    background: Rectangle {
        radius: 12
        color: control.hovered || control.down ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    }

    contentItem: Item {
        Column {
            id: column
            anchors.centerIn: parent
            spacing: 6

            ShellGlyph {
                anchors.horizontalCenter: parent.horizontalCenter
                name: control.glyph
                size: 19
                color: "#f8f8f8"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: control.text
                font: ShellFont.font(11.5, Font.Medium)
                color: "#f8f8f8"
            }
        }
    }

    ShellTooltip {
        text: control.help
        isHovered: control.hovered && control.help.length > 0
    }
}
