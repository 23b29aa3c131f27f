import QtQuick
import Qt5Compat.GraphicalEffects
import Vorla.UiKit

// Clips its content to a rounded rectangle of `cornerRadius` and draws a 0.5-pt separator
// border along it. The software renderer has no shader effects: there the clip is square.
Item {
    id: root

    property real cornerRadius: 6
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        readonly property bool masked: GraphicsInfo.api !== GraphicsInfo.Software

        anchors.fill: parent
        clip: !masked
        layer.enabled: masked
        layer.effect: OpacityMask {
            maskSource: mask
        }
    }

    Rectangle {
        id: mask
        anchors.fill: parent
        radius: root.cornerRadius
        visible: false
        layer.enabled: holder.masked
    }

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        border.width: 0.5
        border.color: ShellPalette.separator
    }
}
