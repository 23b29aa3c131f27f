import QtQuick
import QtQuick.Layouts
import Vorla.UiKit

// The line above a section's card: the title, an optional description that wraps onto as many
// lines as it needs, and the section's trailing control (the items declared inside), with 12
// below it.
Item {
    id: root

    property string title
    property string description
    default property alias action: actionSlot.data

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 12

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 16

        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Text {
                objectName: "sectionTitle"
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                color: ShellPalette.titleText
                font: ShellFont.font(15, Font.DemiBold)
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "sectionDescription"
                width: parent.width
                visible: root.description !== ""
                text: root.description
                textFormat: Text.PlainText
                color: ShellPalette.mutedText
                font: ShellFont.font(12.5)
                wrapMode: Text.Wrap
            }
        }

        Row {
            id: actionSlot
            // The flexible space between title and control stands between two gaps.
            Layout.leftMargin: row.spacing
            visible: children.length > 0
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
