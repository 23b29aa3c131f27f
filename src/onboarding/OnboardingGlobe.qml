import QtQuick
import Vorla.Onboarding
import Vorla.Onboarding.Controls
import Vorla.UiKit

// The globe beside the welcome, account and profile steps (still to be built).
Rectangle {
    radius: 24
    color: "#1f1f1f"
    border.width: 1
    border.color: OnboardingPalette.barRule

    Text {
        anchors.centerIn: parent
        text: "OnboardingGlobe"
        color: OnboardingPalette.mutedText
        font: ShellFont.font(13)
    }
}
