import QtQuick
import Vorla.StepControls
import Vorla.UiKit

// The brand mark: the tongue logo, `size` square, beside the "Vorla" wordmark.
Row {
    id: root

    property real size: 20

    spacing: 7

    Accessible.role: Accessible.StaticText
    Accessible.name: "Vorla"

    Image {
        anchors.verticalCenter: parent.verticalCenter
        width: root.size
        height: root.size
        source: "tongue-logo.svg"
        sourceSize: Qt.size(root.size * 2, root.size * 2)
        smooth: true
        mipmap: true
        Accessible.ignored: true
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "Vorla"
        color: OnboardingPalette.primaryText
        font: ShellFont.font(15, Font.DemiBold)
        Accessible.ignored: true
    }
}
