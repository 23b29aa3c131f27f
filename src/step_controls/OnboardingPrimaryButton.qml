import QtQuick
import QtQuick.Templates as T
import Vorla.StepControls
import Vorla.UiKit

// The light, filled button of a step's main action. `isBusy` puts a spinner before the title,
// `isDimmed` draws the fill half opaque; neither disables it, so a click still emits `clicked`
// (a caller that must block a second click guards its handler). Set `height` for the exact
// height (44 unless set).
T.AbstractButton {
    id: control

    property string title
    property bool isBusy: false
    property bool isDimmed: false

    implicitWidth: Math.max(120, label.implicitWidth + 32)
    implicitHeight: Math.max(44, label.implicitHeight + 8)
    padding: 0
    focusPolicy: Qt.StrongFocus
    text: title
    containmentMask: ShellRoundedHitShape { item: control; radius: control.height / 2 }

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 8

            OnboardingSpinner {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.isBusy
                size: 14
                color: OnboardingPalette.lightFillText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: control.title
                color: OnboardingPalette.lightFillText
                font: ShellFont.font(14, Font.DemiBold)
            }
        }
    }

    background: Rectangle {
        radius: height / 2
        color: OnboardingPalette.lightFill
        opacity: control.isDimmed ? 0.5 : 1

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: parent.radius
        }
    }
}
