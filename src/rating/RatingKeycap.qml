import QtQuick
import Vorla.UiKit

// A key chip ("←", "↑", "→") beside the control it explains; the control carries the label.
Rectangle {
    id: root

    property string key

    implicitWidth: 18
    implicitHeight: 18
    radius: 4
    color: Qt.rgba(1, 1, 1, 0.04)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.06)
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        text: root.key
        color: ShellPalette.secondaryText
        font.family: "monospace"
        font.pixelSize: ShellFont.font(10).pixelSize
        font.weight: Font.Medium
    }
}
