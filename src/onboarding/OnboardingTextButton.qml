import QtQuick
import QtQuick.Templates as T
import Vorla.StepControls
import Vorla.UiKit

// A plain text button of the onboarding steps ("Log in", "Forgot password?", "Back"): the
// title in `color`, optionally after a glyph and underlined. Disabled it fades unless
// `dimsWhenDisabled` is false.
T.AbstractButton {
    id: control

    property string title
    property string glyph
    property color color: OnboardingPalette.primaryText
    property real fontSize: 13
    property int weight: Font.Medium
    property bool underline: false
    property bool dimsWhenDisabled: true

    implicitWidth: label.implicitWidth
    implicitHeight: Math.max(20, label.implicitHeight + 4)
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    text: title
    opacity: !enabled && dimsWhenDisabled ? 0.5 : 1
    Accessible.role: Accessible.Button
    Accessible.name: title
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 5

            ShellGlyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.glyph !== ""
                name: control.glyph
                size: control.fontSize
                color: control.color
            }
            Text {
                id: titleText
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: control.title
                color: control.color
                font: ShellFont.font(control.fontSize, control.weight)

                Rectangle {
                    visible: control.underline
                    y: titleText.baselineOffset + 2
                    width: titleText.width
                    height: 1
                    color: control.color
                }
            }
        }
    }
    background: ShellFocusRing {
        shown: control.visualFocus
        cornerRadius: 4
    }
}
