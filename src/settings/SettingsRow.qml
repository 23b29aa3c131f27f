import QtQuick
import Vorla.UiKit

// A row of a settings box: the title over its description, the control at the trailing end,
// 12 above and below, and a line under it unless it is the box's last row.
Item {
    id: root

    property string title
    property string description
    property bool isLast: false
    default property alias control: controlSlot.data

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(texts.implicitHeight, controlSlot.childrenRect.height) + 24 + (isLast ? 0 : 1)

    Column {
        id: texts
        y: 12
        width: root.width - controlSlot.childrenRect.width - 16
        spacing: 3

        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.title
            color: ShellPalette.white
            font: ShellFont.font(13, Font.Medium)
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            visible: text !== ""
            textFormat: Text.PlainText
            text: root.description
            color: ShellPalette.secondaryText
            font: ShellFont.font(12)
            wrapMode: Text.Wrap
        }
    }

    Item {
        id: controlSlot
        anchors.right: parent.right
        anchors.verticalCenter: texts.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }

    Rectangle {
        visible: !root.isLast
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: ShellPalette.rowSeparator
    }
}
