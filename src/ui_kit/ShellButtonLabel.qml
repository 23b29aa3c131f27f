import QtQuick
import Vorla.UiKit

// Label of the kit's text buttons: an optional glyph and the title, centred.
Item {
    id: root

    property string text
    property string systemImage
    property color color: ShellPalette.bodyText
    property real textSize: 12.5
    property font font: ShellFont.font(textSize, Font.Medium)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        ShellGlyph {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.systemImage !== ""
            name: root.systemImage
            size: root.textSize
            color: root.color
            weight: root.font.weight
        }

        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.text
            color: root.color
            font: root.font
            elide: Text.ElideRight
        }
    }
}
