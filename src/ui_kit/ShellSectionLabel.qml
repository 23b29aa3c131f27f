import QtQuick
import QtQuick.Layouts
import Vorla.UiKit

// A section header line, 28 high (taller when the text is): the title and an accessory at the
// trailing end.
Item {
    id: root

    property string title
    property alias accessory: accessorySlot.data

    implicitWidth: layout.implicitWidth + 28
    implicitHeight: Math.max(28, layout.implicitHeight + 8)

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 6

        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: root.title
            color: ShellPalette.mutedText
            font: ShellFont.font(11.5, Font.DemiBold)
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
        }

        Item {
            id: accessorySlot
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
}
