import QtQuick
import QtQuick.Templates as T
import Vorla.StepControls
import Vorla.UiKit

// The outlined button of a secondary action: a light title in a capsule with a thin white
// outline, filled faintly while the pointer is over it. Set `height` for the exact height
// (44 unless set).
T.AbstractButton {
    id: control

    property string title

    implicitWidth: Math.max(120, label.implicitWidth + 32)
    implicitHeight: Math.max(44, label.implicitHeight + 8)
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    text: title
    containmentMask: ShellRoundedHitShape { item: control; radius: control.height / 2 }

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        Text {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            textFormat: Text.PlainText
            text: control.title
            color: OnboardingPalette.primaryText
            font: ShellFont.font(13.5, Font.Medium)
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        radius: height / 2
        color: control.hovered ? OnboardingPalette.hoverFill : "transparent"
        border.width: 1
        border.color: OnboardingPalette.outline

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: parent.radius
        }
    }
}
