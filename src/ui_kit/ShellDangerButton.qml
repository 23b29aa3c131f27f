import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The destructive text button of dialog footers.
T.Button {
    id: control

    property string systemImage

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(28, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 10
    rightPadding: 10
    topPadding: 4
    bottomPadding: 4
    opacity: !enabled ? 0.45 : down ? 0.85 : 1
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    font: ShellFont.font(12.5, Font.Medium)
    containmentMask: ShellRoundedHitShape { item: control; radius: 8 }

    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: ShellButtonLabel {
        text: control.text
        systemImage: control.systemImage
        color: ShellPalette.destructive
        font: control.font
    }

    background: Rectangle {
        implicitHeight: 28
        radius: 8
        color: control.hovered && control.enabled ? Qt.rgba(ShellPalette.destructive.r, ShellPalette.destructive.g, ShellPalette.destructive.b, 0.1) : "transparent"

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 8
        }
    }
}
