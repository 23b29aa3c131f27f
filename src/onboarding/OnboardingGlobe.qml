import QtQuick
import Vorla.Onboarding
import Vorla.Onboarding.Controls
import Vorla.UiKit

// The panel beside the welcome, account and profile steps. The turning globe of designs will be
// drawn here; until then the panel stays empty rather than showing a stand-in label.
Rectangle {
    radius: 24
    color: "#1f1f1f"
    border.width: 1
    border.color: OnboardingPalette.barRule
}
