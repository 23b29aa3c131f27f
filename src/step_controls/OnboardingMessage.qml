import QtQuick
import Vorla.StepControls
import Vorla.UiKit

// An inline message box: an error (red on a faint red fill) or information (light grey on
// dark grey). The text wraps onto as many lines as it needs and is never cut.
Rectangle {
    id: root

    enum Tone { Error, Info }

    property string text
    property int tone: OnboardingMessage.Tone.Error

    implicitWidth: 320
    implicitHeight: label.implicitHeight + 24
    radius: 10
    color: tone === OnboardingMessage.Tone.Error ? OnboardingPalette.errorFill : OnboardingPalette.chipFill

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        x: 12
        y: 12
        width: root.width - 24
        textFormat: Text.PlainText
        text: root.text
        wrapMode: Text.Wrap
        color: root.tone === OnboardingMessage.Tone.Error ? OnboardingPalette.errorText : OnboardingPalette.secondaryText
        font: ShellFont.font(12.5)
    }
}
