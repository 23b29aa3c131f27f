import QtQuick
import QtQuick.Layouts
import Vorla.UiKit

// The page header: the title with the actions on its line, an optional description under it,
// and 28 of space below.
Item {
    id: root

    property string title
    property string description
    property alias actions: actionsRow.data

    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight + 28

    ColumnLayout {
        id: layout
        width: root.width
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: root.title
                color: ShellPalette.titleText
                font: ShellFont.font(26, Font.DemiBold, -0.4)
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
            }

            Row {
                id: actionsRow
                Layout.alignment: Qt.AlignVCenter
                spacing: 16
            }
        }

        Text {
            Layout.fillWidth: true
            visible: root.description !== ""
            textFormat: Text.PlainText
            text: root.description
            color: ShellPalette.mutedText
            font: ShellFont.font(13.5)
            wrapMode: Text.Wrap
        }
    }
}
