import QtQuick
import Vorla.Onboarding.Controls
import Vorla.UiKit

// "By continuing, you agree to Vorla’s Terms of Service and Privacy Policy." with both pages of
// the service's web site as links that open in the browser.
Text {
    text: "By continuing, you agree to Vorla’s [Terms of Service](/terms) and [Privacy Policy](/privacy)."
    textFormat: Text.MarkdownText
    wrapMode: Text.Wrap
    color: OnboardingPalette.mutedText
    linkColor: OnboardingPalette.secondaryText
    font: ShellFont.font(11.5)
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.ceil(fontInfo.pixelSize * 1.2) + 3
    onLinkActivated: link => ServiceWebPage.openServiceWebPage(link)

    HoverHandler {
        cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
