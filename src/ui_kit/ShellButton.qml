import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The standard text button. `kind` is a ShellButtonStyle kind (Primary, Secondary,
// Destructive). The label is 12.5 medium, 12 in from each side, on a rounded rectangle at
// least 28 high that is also the button's hit shape. `controlSize` is accepted for pages that
// state one; the button looks the same at every size. `help`, when set, is its tooltip.
T.Button {
    id: control

    property int kind: ShellButtonStyle.Secondary
    property int controlSize: ShellButtonStyle.Regular
    property string systemImage
    property string help

    readonly property real textSize: 12.5
    readonly property real minimumHeight: 28
    readonly property color labelColor: kind === ShellButtonStyle.Primary ? ShellPalette.primaryButtonLabel
                                        : kind === ShellButtonStyle.Destructive ? ShellPalette.destructive
                                        : ShellPalette.bodyText
    readonly property color fillColor: kind === ShellButtonStyle.Primary
                                       ? (down ? ShellPalette.primaryButtonPressed : ShellPalette.primaryButtonFill)
                                       : (down ? ShellPalette.secondaryButtonPressed : ShellPalette.secondaryButtonFill)

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(minimumHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    topPadding: 4
    bottomPadding: 4
    opacity: enabled ? 1 : 0.45
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    font: ShellFont.font(textSize, Font.Medium)
    containmentMask: ShellRoundedHitShape { item: control; radius: 8 }

    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: ShellButtonLabel {
        text: control.text
        systemImage: control.systemImage
        color: control.labelColor
        textSize: control.textSize
        font: control.font
    }

    background: Rectangle {
        implicitHeight: control.minimumHeight
        radius: 8
        color: control.fillColor

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 8
        }
    }

    ShellTooltip {
        text: control.help
        isHovered: control.hovered
    }
}
