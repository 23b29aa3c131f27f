import QtQuick
import Vorla.UiKit

// The label of a menu button: optional icon, title and the up-down chevron on a faint
// rounded fill, 28 high (taller when the text is).
Rectangle {
    id: root

    property string title
    property string icon

    implicitWidth: row.implicitWidth + 18
    implicitHeight: Math.max(28, row.implicitHeight + 8)
    radius: 6
    color: ShellPalette.white6

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        spacing: 6

        ShellGlyph {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.icon !== ""
            name: root.icon
            size: 11
            color: ShellPalette.bodyText
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.title
            color: ShellPalette.bodyText
            font: ShellFont.font(12.5, Font.Medium)
        }

        ShellGlyph {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.up.chevron.down"
            size: 10
            color: ShellPalette.mutedText
        }
    }
}
