import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The quiet text button: no fill until the pointer is over it.
T.Button {
    id: control

    property string systemImage

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 28
    leftPadding: 10
    rightPadding: 10
    opacity: enabled ? 1 : 0.45
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    font: ShellFont.font(12.5, Font.Medium)

    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: ShellButtonLabel {
        text: control.text
        systemImage: control.systemImage
        color: ShellPalette.titleText
        font: control.font
    }

    background: Rectangle {
        implicitHeight: 28
        radius: 8
        color: control.hovered && control.enabled ? ShellPalette.white5 : "transparent"

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 8
        }
    }
}
