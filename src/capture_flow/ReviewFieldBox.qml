import QtQuick
import Vorla.UiKit

// A labelled field of the token review form: the label 4 above a box of the raised grey with
// 12 and 8 insets (`insetY` replaces the 8), radius 6. Give the content `width: parent.width`.
Column {
    id: root

    property string label
    property real insetY: 8
    default property alias content: holder.data

    spacing: 4

    Text {
        textFormat: Text.PlainText
        text: root.label
        color: ShellPalette.tertiaryText
        font: ShellFont.font(12, Font.Medium)
        Accessible.role: Accessible.StaticText
    }

    Rectangle {
        width: root.width
        height: holder.implicitHeight + 2 * root.insetY
        radius: 6
        color: ShellPalette.raisedSurface

        Item {
            id: holder
            x: 12
            y: root.insetY
            width: parent.width - 24
            implicitHeight: childrenRect.height
            height: implicitHeight
        }
    }
}
