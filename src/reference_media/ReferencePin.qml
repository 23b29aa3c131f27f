import QtQuick
import Vorla.Core
import Vorla.UiKit

// The round marker of a pinned note (its number) or of the point being placed ("+", draft):
// a 24 circle, light with a dark label, or accent blue with a white label and a white ring and
// a little larger while active. Its hit area, 36 across, is the layer's concern.
Item {
    id: root

    property string label
    property bool isActive: false
    property bool isDraft: false

    implicitWidth: 24
    implicitHeight: 24
    scale: isActive ? 1.1 : 1
    Accessible.role: Accessible.Graphic
    Accessible.name: isDraft ? "New pin" : "Pin " + label

    Behavior on scale {
        enabled: !MotionPreference.reduceMotion
        NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
    }

    ShellShadow {
        anchors.fill: circle
        cornerRadius: width / 2
        blur: 6
        offsetY: 2
        color: Qt.rgba(0, 0, 0, 0.45)
    }
    Rectangle {
        id: circle
        anchors.fill: parent
        radius: width / 2
        color: root.isActive ? ShellPalette.accent : "#f5f5f5"
        border.width: 2
        border.color: root.isActive ? Qt.rgba(1, 1, 1, 0.9) : Qt.rgba(1, 1, 1, 0)

        Behavior on color {
            enabled: !MotionPreference.reduceMotion
            ColorAnimation { duration: 120; easing.type: Easing.OutQuad }
        }
    }
    Text {
        objectName: "pinLabel"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.label
        color: root.isActive ? "#ffffff" : "#111111"
        font: ShellFont.figures(root.isDraft ? 14 : 11, Font.DemiBold)
    }
}
