import QtQuick
import Vorla.UiKit

// A full-width placeholder for an empty or failed list: icon tile, title, message and actions.
Rectangle {
    id: root

    property string icon
    property string title
    property string message
    property alias actions: actionsRow.data
    // The message's widest line.
    property real messageWidth: 380

    implicitWidth: 420
    implicitHeight: column.implicitHeight + 2 * 56
    radius: 20
    color: ShellPalette.white3

    Column {
        id: column
        y: 56
        width: root.width
        spacing: 0

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            radius: 14
            color: ShellPalette.white5

            ShellGlyph {
                anchors.centerIn: parent
                name: root.icon
                size: 20
                weight: Font.Light
                color: ShellPalette.tertiaryText
            }
        }

        Item { width: 1; height: 16 }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, column.width - 40)
            textFormat: Text.PlainText
            text: root.title
            color: ShellPalette.titleText
            font: ShellFont.font(15, Font.DemiBold)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
        }

        Item { width: 1; height: 6 }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.messageWidth, column.width - 40)
            visible: root.message !== ""
            textFormat: Text.PlainText
            text: root.message
            color: ShellPalette.mutedText
            font: ShellFont.font(13)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Item { width: 1; height: 16; visible: actionsRow.children.length > 0 && actionsRow.implicitWidth > 0 }

        Row {
            id: actionsRow
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
        }
    }
}
