import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The standard text button. `kind` is a ShellButtonStyle kind (Primary, Secondary,
// Destructive); `controlSize` a ShellButtonStyle control size.
T.Button {
    id: control

    property int kind: ShellButtonStyle.Secondary
    property int controlSize: ShellButtonStyle.Regular
    property string systemImage

    readonly property real textSize: controlSize === ShellButtonStyle.Small ? 11
                                     : controlSize === ShellButtonStyle.Large ? 13.5 : 12.5
    readonly property real minimumHeight: controlSize === ShellButtonStyle.Small ? 22
                                          : controlSize === ShellButtonStyle.Large ? 34 : 28
    readonly property color labelColor: kind === ShellButtonStyle.Primary ? ShellPalette.primaryButtonLabel
                                        : kind === ShellButtonStyle.Destructive ? ShellPalette.destructive
                                        : ShellPalette.bodyText
    readonly property color fillColor: kind === ShellButtonStyle.Primary
                                       ? (down ? ShellPalette.primaryButtonPressed : ShellPalette.primaryButtonFill)
                                       : (down ? ShellPalette.secondaryButtonPressed : ShellPalette.secondaryButtonFill)

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(minimumHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: controlSize === ShellButtonStyle.Large ? 16 : controlSize === ShellButtonStyle.Small ? 10 : 12
    rightPadding: leftPadding
    topPadding: 4
    bottomPadding: 4
    opacity: enabled ? 1 : 0.45
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    font: ShellFont.font(textSize, Font.Medium)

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
}
