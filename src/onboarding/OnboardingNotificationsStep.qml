import QtQuick
import Vorla.Onboarding
import Vorla.StepControls
import Vorla.UiKit

// The reminders step: what Vorla would send, three example notifications, and "Turn on
// notifications" or "Not now". When notifications are off for Vorla on this desktop it offers
// the notification settings and "Continue" instead. The controller decides; this view draws.
Item {
    id: root

    property bool isPreview: false
    property OnboardingServices services: null
    readonly property NotificationsStepController controller: NotificationsStepController {
        id: controller
        isPreview: root.isPreview
        services: root.services
        onContinued: root.continued()
    }

    // The flow moves on.
    signal continued()

    implicitWidth: 760
    implicitHeight: 680

    Component.onCompleted: controller.appear()

    OnboardingTopBand {
        id: band
        width: parent.width
        isPreview: root.isPreview
        skipTitle: "Skip for now"
        hasSkip: false
    }

    Flickable {
        id: scroll
        anchors.top: band.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(520, scroll.width - 48)
            x: (scroll.width - width) / 2
            // At least 20 above and 28 below, centred in between.
            y: Math.max(20, (scroll.contentHeight - implicitHeight - 48) / 2 + 20)
            spacing: 0

            Column {
                width: parent.width
                spacing: 12

                Text {
                    width: parent.width
                    text: "Put your vorla to work at the right moment"
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: OnboardingPalette.primaryText
                    font: ShellFont.font(28, Font.DemiBold, -0.4)
                }
                Text {
                    width: parent.width
                    text: "Vorla sends a prompt worth trying in Codex, Claude Code or Cursor, or the next step when there is one. At most once a week, during the day."
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.ceil(fontInfo.pixelSize * 1.2) + 3
                    color: OnboardingPalette.mutedText
                    font: ShellFont.font(14)
                }
            }

            Item { width: 1; height: 36 }

            Item {
                objectName: "examples"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 380
                height: Math.max(300, examples.implicitHeight)
                Accessible.role: Accessible.StaticText
                Accessible.name: "Example notifications: try Vorla on a screen you’re working on, bring your references into your next design, and start with a design you love."

                Column {
                    id: examples
                    width: parent.width
                    spacing: 10
                    Accessible.ignored: true

                    Repeater {
                        model: controller.examples
                        NotificationBanner {
                            required property var modelData
                            width: examples.width
                            example: modelData
                        }
                    }
                }
            }

            Item { width: 1; height: 12 }

            Column {
                objectName: "buttons"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 320
                spacing: 6

                OnboardingPrimaryButton {
                    objectName: "primaryButton"
                    width: parent.width
                    height: 44
                    title: controller.isUnavailable ? "Continue"
                                                    : controller.isDenied ? "Open system settings" : "Turn on notifications"
                    isBusy: !controller.isDenied && controller.isAsking
                    enabled: controller.isDenied || !controller.isAsking
                    onClicked: {
                        if (controller.isUnavailable)
                            controller.continueWithout()
                        else if (controller.isDenied)
                            controller.openSettings()
                        else
                            controller.requestPermission()
                    }
                }
                OnboardingTextButton {
                    objectName: "secondaryButton"
                    visible: !controller.isUnavailable
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: Math.max(34, implicitHeight)
                    title: controller.isDenied ? "Continue" : "Not now"
                    color: controller.isDenied ? OnboardingPalette.secondaryText : OnboardingPalette.mutedText
                    fontSize: 13
                    weight: Font.Medium
                    enabled: controller.isDenied || !controller.isAsking
                    onClicked: {
                        if (controller.isDenied)
                            root.continued()
                        else
                            controller.declineNotifications()
                    }
                }
                Text {
                    objectName: "deniedCaption"
                    visible: controller.isDenied || controller.isUnavailable
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: controller.isUnavailable ? controller.unavailableText
                                                   : "Notifications are off for Vorla in system settings."
                    color: OnboardingPalette.mutedText
                    font: ShellFont.font(12)
                }
            }
        }
    }
}
