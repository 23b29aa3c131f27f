import QtQuick
import QtQuick.Templates as T
import Vorla.StepControls
import Vorla.UiKit

// The band at the top of the later onboarding steps: the brand mark on the left and, with
// `hasSkip`, an outlined skip button on the right that emits `skip`, both clear of the window
// buttons. 40 high; in preview it sits 30 lower, below the preview banner.
Item {
    id: root

    property bool isPreview: false
    property string skipTitle: "Skip for now"
    property bool hasSkip: false

    signal skip()

    implicitWidth: 480
    implicitHeight: band.height + band.y

    Item {
        id: band
        y: root.isPreview ? 30 : 0
        width: root.width
        height: 40

        OnboardingBrand {
            x: Math.max(84, WindowButtonLayout.leadingExtent)
            anchors.verticalCenter: parent.verticalCenter
            size: 20
        }

        T.AbstractButton {
            id: skipButton
            objectName: "skipButton"
            visible: root.hasSkip
            anchors.right: parent.right
            anchors.rightMargin: Math.max(16, WindowButtonLayout.trailingExtent)
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: skipLabel.implicitWidth + 28
            implicitHeight: Math.max(28, skipLabel.implicitHeight + 8)
            focusPolicy: Qt.StrongFocus
            text: root.skipTitle
            containmentMask: ShellRoundedHitShape { item: skipButton; radius: skipButton.height / 2 }
            Accessible.role: Accessible.Button
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            onClicked: root.skip()

            contentItem: Text {
                id: skipLabel
                textFormat: Text.PlainText
                text: skipButton.text
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: OnboardingPalette.primaryText
                font: ShellFont.font(12.5, Font.Medium)
            }
            background: Rectangle {
                radius: height / 2
                color: "transparent"
                border.width: 1
                border.color: OnboardingPalette.skipOutline

                ShellFocusRing {
                    shown: skipButton.visualFocus
                    cornerRadius: parent.radius
                }
            }
        }
    }
}
