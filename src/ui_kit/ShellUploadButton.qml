import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The toolbar's upload button: "plus" and `title` on a light capsule, 26 high (taller when the
// text is).
T.AbstractButton {
    id: control

    property string title: "Upload"

    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    implicitHeight: Math.max(26, row.implicitHeight + 8)
    leftPadding: 11
    rightPadding: 11
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: "Upload a design  Ctrl+Shift+U"

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 5

            ShellGlyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "plus"
                size: 11
                weight: Font.DemiBold
                color: ShellPalette.primaryButtonLabel
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: control.title
                color: ShellPalette.primaryButtonLabel
                font: ShellFont.font(12.5, Font.Medium)
            }
        }
    }

    background: Rectangle {
        radius: height / 2
        color: control.hovered ? "#dedede" : ShellPalette.primaryButtonFill

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: height / 2
        }
    }
}
