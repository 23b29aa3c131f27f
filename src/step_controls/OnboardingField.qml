import QtQuick
import Vorla.StepControls
import Vorla.UiKit

// The onboarding's one-line text or password field, 46 high on a dark rounded fill. The
// caller owns focus and validation: `isFocused` draws the blue outline, `hasError` the red one
// (red wins). `text` is the edited value; the caller reacts to its changes and to `accepted`.
Item {
    id: root

    property string placeholder
    property alias text: input.text
    property bool isSecure: false
    property bool isFocused: false
    property bool hasError: false
    readonly property alias input: input

    signal accepted()

    implicitWidth: 320
    implicitHeight: Math.max(46, input.implicitHeight + 16)

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: OnboardingPalette.fieldFill
        border.width: root.hasError || root.isFocused ? 1 : 0
        border.color: root.hasError ? OnboardingPalette.errorBorder : OnboardingPalette.focusBorder
    }

    ShellTextField {
        id: input
        anchors.fill: parent
        leftPadding: 14
        rightPadding: 14
        placeholderText: root.placeholder
        echoMode: root.isSecure ? TextInput.Password : TextInput.Normal
        color: OnboardingPalette.primaryText
        font: ShellFont.font(14)
        onAccepted: root.accepted()
    }
}
