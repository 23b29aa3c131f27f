import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// An unbezeled text button of the capture panel: only its label, in `labelColor`.
T.Button {
    id: control

    property color labelColor: ShellPalette.tertiaryText
    property real textSize: 13
    property int textWeight: Font.Normal

    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    implicitHeight: Math.max(24, label.implicitHeight + topPadding + bottomPadding)
    padding: 4
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? (hovered ? 0.85 : 1) : 0.45

    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Text {
        id: label
        textFormat: Text.PlainText
        text: control.text
        color: control.labelColor
        font: ShellFont.font(control.textSize, control.textWeight)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Item {
        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 6
        }
    }
}
