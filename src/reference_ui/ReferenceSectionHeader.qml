import QtQuick
import Vorla.Core
import Vorla.UiKit

// The header of a folding section of the context column: its icon, title, an optional trailing
// item and a chevron that turns over while the section is open; 40 high. A click toggles it.
ReferenceHoverRow {
    id: root

    property string symbol
    property string title
    property bool open: false
    property alias trailing: trailingHolder.data

    height: 40
    implicitHeight: 40
    Accessible.name: title

    Item {
        width: root.width
        height: 40

        ShellGlyph {
            id: glyph
            width: 18
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            size: 13
            color: "#c8c8c8"
        }
        Text {
            anchors.left: glyph.right
            anchors.leftMargin: 10
            anchors.right: trailingHolder.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.title
            elide: Text.ElideRight
            font: ShellFont.font(13, Font.Medium)
            color: "#d8d8d8"
        }
        Item {
            id: trailingHolder
            anchors.right: chevron.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
        ShellGlyph {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.down"
            size: 10
            weight: Font.DemiBold
            color: "#888888"
            rotation: root.open ? 180 : 0
            Behavior on rotation { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        }
    }
}
