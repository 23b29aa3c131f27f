import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.StepControls
import Vorla.Rating
import Vorla.UiKit

// The card over the rate screen at the start of the introduction: what the five reactions
// are for, the three reactions with their keys, and "Start". While it shows it keeps the
// keyboard to itself: Start holds the focus, Tab and Shift+Tab stay on it, Return presses it;
// the reaction keys pass on to the page.
FocusScope {
    id: root

    signal start()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.62)
    }
    // The backdrop takes the pointer; only "Start" (or a key) moves on.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }

    ShellShadow {
        anchors.fill: card
        cornerRadius: card.radius
        blur: 34
        offsetY: 14
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    Rectangle {
        id: card
        objectName: "introWelcomeCard"
        anchors.centerIn: parent
        width: 420
        height: content.implicitHeight + 56
        radius: 20
        color: ShellPalette.overlayCardFill
        border.width: 1
        border.color: ShellPalette.overlayCardBorder

        ColumnLayout {
            id: content
            x: 28
            y: 28
            width: parent.width - 56
            spacing: 0

            OnboardingLogo {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 46
                Layout.preferredHeight: 46
                size: 46
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 14
                text: qsTr("Let’s learn your vorla")
                color: ShellPalette.titleText
                font.pixelSize: ShellFont.font(24).pixelSize
                font.weight: Font.DemiBold
                font.letterSpacing: -0.4
                Accessible.role: Accessible.Heading
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: qsTr("React to five designs. Go with your gut: there are no wrong answers, and Vorla turns your reactions into your profile.")
                color: ShellPalette.mutedText
                font: ShellFont.font(13.5)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 22
                spacing: 8
                RateKeyTile { Layout.fillWidth: true; Layout.preferredWidth: 1; key: "←"; label: qsTr("Don’t like"); tint: RateColors.ratingRed }
                RateKeyTile { Layout.fillWidth: true; Layout.preferredWidth: 1; key: "↑"; label: qsTr("It’s OK"); tint: RateColors.ratingAmber }
                RateKeyTile { Layout.fillWidth: true; Layout.preferredWidth: 1; key: "→"; label: qsTr("Love it"); tint: RateColors.ratingGreen }
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                text: qsTr("Drag a card, click a button, or use the arrow keys.")
                color: ShellPalette.mutedText
                font: ShellFont.font(12)
            }
            T.Button {
                id: startButton
                objectName: "introStartButton"
                // Set by Tab: the focus ring shows from then on.
                property bool tabbed: false
                focus: true
                Keys.onTabPressed: tabbed = true
                Keys.onBacktabPressed: tabbed = true
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Layout.fillWidth: true
                Layout.topMargin: 22
                implicitHeight: Math.max(42, startLabel.implicitHeight + 16)
                text: qsTr("Start")
                Accessible.name: text
                onClicked: root.start()
                contentItem: Text {
                    id: startLabel
                    textFormat: Text.PlainText
                    text: parent.text
                    color: ShellPalette.primaryButtonLabel
                    font: ShellFont.font(14, Font.DemiBold)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: height / 2
                    color: parent.down ? ShellPalette.primaryButtonPressed : ShellPalette.primaryButtonFill

                    ShellFocusRing {
                        shown: startButton.activeFocus && (startButton.visualFocus || startButton.tabbed)
                        cornerRadius: parent.radius
                    }
                }
            }
        }
    }
}
