import QtQuick
import Vorla.UiKit

// A labelled field: the label above its content, 6 apart. Give the content `width: parent.width`
// to fill the field.
Column {
    id: root

    property string label
    default property alias content: holder.data

    spacing: 6

    Text {
        textFormat: Text.PlainText
        text: root.label
        color: ShellPalette.mutedText
        font: ShellFont.font(11.5, Font.Medium)
        Accessible.role: Accessible.StaticText
    }

    Item {
        id: holder
        width: root.width
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        height: implicitHeight
    }
}
