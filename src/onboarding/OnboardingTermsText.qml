import QtQuick
import Vorla.StepControls
import Vorla.UiKit

// "By continuing, you agree to Vorla’s Terms of Service and Privacy Policy." with both pages of
// the service's web site as links that open in the browser.
Text {
    // Styled rather than Markdown text: Qt 6.4 draws Markdown links in the palette's blue and
    // ignores linkColor.
    text: "By continuing, you agree to Vorla’s <a href=\"/terms\">Terms of Service</a> and <a href=\"/privacy\">Privacy Policy</a>."
    textFormat: Text.StyledText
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
