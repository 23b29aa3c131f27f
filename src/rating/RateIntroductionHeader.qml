import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.Core
import Vorla.Rating
import Vorla.UiKit

// Above the rate screen while it runs as the introduction: the title, "Skip for now" (or
// "Continue" once five reactions are in) and five progress capsules with "n of 5".
Item {
    id: root

    property int count: 0
    property bool complete: false
    property bool reduceMotion: MotionPreference.reduceMotion

    signal continueIntroduction()

    implicitHeight: column.implicitHeight + 20 + 16

    ColumnLayout {
        id: column
        x: 40
        y: 20
        width: parent.width - 80
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 5
                Text {
                    text: qsTr("Show us what you like")
                    color: "white"
                    font: ShellFont.font(22, Font.DemiBold)
                    Accessible.role: Accessible.Heading
                }
                Text {
                    text: qsTr("Five designs. Go with your instinct.")
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(13)
                }
            }

            Item { Layout.fillWidth: true }

            T.Button {
                objectName: "introductionContinueButton"
                Layout.alignment: Qt.AlignTop
                implicitWidth: implicitContentWidth
                implicitHeight: Math.max(20, implicitContentHeight)
                text: root.complete ? qsTr("Continue") : qsTr("Skip for now")
                Accessible.name: text
                onClicked: root.continueIntroduction()
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: parent.text
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(12, Font.Medium)
                }
                background: null
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Accessible.role: Accessible.ProgressBar
            Accessible.name: counter.text + qsTr(" reactions saved")

            Repeater {
                model: 5
                Rectangle {
                    required property int index
                    Layout.fillWidth: true
                    implicitHeight: 3
                    radius: 1.5
                    color: index < root.count ? RateColors.ratingGreen : ShellPalette.white6
                    Behavior on color {
                        enabled: !root.reduceMotion
                        ColorAnimation { duration: 220; easing.type: Easing.OutQuad }
                    }
                }
            }

            Text {
                id: counter
                objectName: "introductionCounter"
                Layout.leftMargin: 6
                textFormat: Text.PlainText
                text: root.count + qsTr(" of ") + 5
                color: ShellPalette.secondaryText
                font: ShellFont.font(11, Font.Medium)
                Accessible.ignored: true
            }
        }
    }
}
