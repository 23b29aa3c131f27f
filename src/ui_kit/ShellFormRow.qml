import QtQuick
import QtQuick.Layouts
import Vorla.UiKit

// One form row: title and optional detail on the left, the control (the row's content) on
// the right.
Item {
    id: root

    property string title
    property string detail
    default property alias control: holder.data

    implicitWidth: layout.implicitWidth + 28
    implicitHeight: Math.max(48, layout.implicitHeight + 24)

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: root.title
                color: ShellPalette.titleText
                font: ShellFont.font(13)
                elide: Text.ElideRight
            }

            Text {
                width: parent.width
                visible: root.detail !== ""
                textFormat: Text.PlainText
                text: root.detail
                color: ShellPalette.mutedText
                font: ShellFont.font(11.5)
                wrapMode: Text.Wrap
            }
        }

        Item {
            id: holder
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
}
