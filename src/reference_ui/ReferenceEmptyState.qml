import QtQuick
import Vorla.UiKit

// The side panel's empty-list placeholder: the symbol in a tile, a title and a message that
// wraps within 230 and is never cut off.
Item {
    id: root

    property string icon
    property string title
    property string message

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 88

    Column {
        id: column
        y: 44
        width: root.width
        spacing: 8

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 46
            height: 46
            radius: 14
            color: "#242424"
            ShellGlyph {
                anchors.centerIn: parent
                name: root.icon
                size: 18
                weight: Font.Light
                color: "#888888"
            }
        }
        Item { width: 1; height: 4 }
        Text {
            objectName: "emptyTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: root.title
            color: "#f8f8f8"
            font: ShellFont.font(13.5, Font.Medium)
        }
        Text {
            objectName: "emptyMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(230, root.width)
            textFormat: Text.PlainText
            text: root.message
            color: "#888888"
            font: ShellFont.font(12.5)
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
