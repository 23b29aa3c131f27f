import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A check box with its label, for choices stored at once.
T.CheckBox {
    id: control

    implicitWidth: indicator.width + spacing + label.implicitWidth
    implicitHeight: Math.max(16, label.implicitHeight + 4)
    spacing: 6
    focusPolicy: Qt.StrongFocus

    Accessible.name: text

    indicator: Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        radius: 3
        color: control.checked ? ShellPalette.accent : ShellPalette.secondaryButtonFill
        border.width: 1
        border.color: control.checked ? ShellPalette.accent : ShellPalette.outline

        ShellGlyph {
            anchors.centerIn: parent
            visible: control.checked
            name: "checkmark"
            size: 10
            color: ShellPalette.white
        }
        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: parent.radius
        }
    }
    contentItem: Text {
        id: label
        leftPadding: control.indicator.width + control.spacing
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        text: control.text
        color: ShellPalette.bodyText
        font: ShellFont.font(12)
    }
}
