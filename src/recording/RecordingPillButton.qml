import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The capsule buttons of the recording sheet's done step: 13 medium text in "f8f8f8", 16 to
// each side, 34 high, on white at 0.14 while pressed, 0.11 while hovered, else 0.07.
T.Button {
    id: control

    property string systemImage

    readonly property real fillOpacity: down ? 0.14 : hovered ? 0.11 : 0.07

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(34, implicitContentHeight + 8)
    leftPadding: 16
    rightPadding: 16
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font: ShellFont.font(13, Font.Medium)
    containmentMask: ShellRoundedHitShape { item: control; radius: control.height / 2 }

    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: ShellButtonLabel {
        text: control.text
        systemImage: control.systemImage
        color: "#f8f8f8"
        textSize: 13
        font: control.font
    }

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(1, 1, 1, control.fillOpacity)

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: height / 2
        }
    }
}
