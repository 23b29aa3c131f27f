import QtQuick
import QtQuick.Templates as T
import Vorla.Onboarding
import Vorla.StepControls
import Vorla.UiKit

// The bar over a preview of the onboarding: a "PREVIEW" badge, one chip per step (the one on
// screen highlighted; a click emits `select` with its step, the current one included) and
// "Exit preview" (`exit`). It keeps no state: the flow passes `step` in.
Rectangle {
    id: root

    property int step: OnboardingStep.Step.welcome

    signal select(int step)
    signal exit()

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 30
    radius: height / 2
    color: OnboardingPalette.bannerFill
    border.width: 0.5
    border.color: OnboardingPalette.bannerBorder

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10

        Rectangle {
            id: badge
            objectName: "previewBadge"
            anchors.verticalCenter: parent.verticalCenter
            width: badgeText.implicitWidth + 12
            height: badgeText.implicitHeight + 4
            radius: height / 2
            color: OnboardingPalette.previewBadge
            Accessible.role: Accessible.StaticText
            Accessible.name: badgeText.text
            Accessible.description: badgeTip.text

            Text {
                id: badgeText
                anchors.centerIn: parent
                text: "PREVIEW"
                color: "black"
                font.family: "monospace"
                font.pixelSize: ShellFont.font(9.5).pixelSize
                font.weight: Font.Black
            }
            HoverHandler { id: badgeHover }
            ShellTooltip {
                id: badgeTip
                text: qsTr("Sign-in, profile changes, notifications and saves are simulated here. Nothing changes on your account.")
                isHovered: badgeHover.hovered
            }
        }

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Repeater {
                model: OnboardingPreviewChips.chips

                T.AbstractButton {
                    id: chip

                    required property var modelData
                    readonly property bool current: modelData.step === root.step

                    objectName: "chip-" + modelData.label
                    implicitWidth: chipLabel.implicitWidth + 18
                    implicitHeight: Math.max(22, chipLabel.implicitHeight + 4)
                    text: modelData.label
                    focusPolicy: Qt.StrongFocus
                    containmentMask: ShellRoundedHitShape { item: chip; radius: chip.height / 2 }
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.checked: current
                    Keys.onReturnPressed: clicked()
                    onClicked: root.select(modelData.step)

                    contentItem: Text {
                        id: chipLabel
                        textFormat: Text.PlainText
                        text: chip.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: chip.current ? OnboardingPalette.primaryText : OnboardingPalette.mutedText
                        font: ShellFont.font(11.5, chip.current ? Font.Medium : Font.Normal)
                    }
                    background: Rectangle {
                        radius: height / 2
                        color: chip.current ? OnboardingPalette.chipFill : "transparent"

                        ShellFocusRing {
                            shown: chip.visualFocus
                            cornerRadius: parent.radius
                        }
                    }
                }
            }
        }

        T.AbstractButton {
            id: exitButton
            objectName: "exitPreviewButton"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: exitLabel.implicitWidth
            implicitHeight: Math.max(22, exitLabel.implicitHeight + 4)
            text: "Exit preview"
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            onClicked: root.exit()

            contentItem: Text {
                id: exitLabel
                textFormat: Text.PlainText
                text: exitButton.text
                verticalAlignment: Text.AlignVCenter
                color: OnboardingPalette.secondaryText
                font: ShellFont.font(11.5, Font.Medium)
            }
            background: Item {
                ShellFocusRing {
                    shown: exitButton.visualFocus
                    cornerRadius: 6
                }
            }
        }
    }
}
