import QtQuick
import Vorla.UiKit

// A numbered pin badge: white with dark digits while active, dark with a light ring otherwise,
// dashed while it is a draft that has not been saved yet.
Item {
    id: root

    property string label
    property bool isActive: false
    property bool isDraft: false

    implicitWidth: 24
    implicitHeight: 24
    Accessible.role: Accessible.Graphic
    Accessible.name: "Pin " + label

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.isActive ? "#f8f8f8" : "#111111"
        border.width: 1.5
        border.color: root.isDraft ? "#888888" : "#f8f8f8"
        opacity: root.isDraft ? 0.85 : 1
    }
    Text {
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.label
        color: root.isActive ? "#111111" : "#f8f8f8"
        font: ShellFont.font(11, Font.DemiBold)
    }
}
