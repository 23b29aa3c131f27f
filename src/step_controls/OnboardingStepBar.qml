import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.StepControls
import Vorla.UiKit

// The bar at the bottom of the later onboarding steps: a status view on the left, then Back
// (with `hasBack`), the progress dots with "Step n of m", and the step's primary control.
// `status` and `primary` are components the step supplies. 68 high on #242424 with a line
// along its top.
Rectangle {
    id: root

    property int stepIndex: 0
    property int stepCount: 0
    property bool hasBack: false
    property Component status: null
    property Component primary: null

    signal back()

    implicitWidth: 640
    implicitHeight: Math.max(68, row.implicitHeight + 16)
    color: OnboardingPalette.barFill

    Rectangle {
        width: parent.width
        height: 1
        color: OnboardingPalette.barRule
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        spacing: 18

        Loader {
            Layout.alignment: Qt.AlignVCenter
            sourceComponent: root.status
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 12
        }

        T.AbstractButton {
            id: backButton
            objectName: "backButton"
            visible: root.hasBack
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: backLabel.implicitWidth
            implicitHeight: Math.max(28, backLabel.implicitHeight + 8)
            focusPolicy: Qt.StrongFocus
            text: qsTr("Back")
            Accessible.role: Accessible.Button
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            onClicked: root.back()

            contentItem: Text {
                id: backLabel
                textFormat: Text.PlainText
                text: backButton.text
                verticalAlignment: Text.AlignVCenter
                color: OnboardingPalette.secondaryText
                font: ShellFont.font(13)
            }
            background: Item {
                ShellFocusRing {
                    shown: backButton.visualFocus
                    cornerRadius: 6
                }
            }
        }

        Row {
            objectName: "stepProgress"
            Layout.alignment: Qt.AlignVCenter
            spacing: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: stepText.text

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Repeater {
                    model: Math.max(0, root.stepCount)
                    Rectangle {
                        required property int index
                        width: OnboardingStepProgress.dotWidthAt(index, root.stepIndex)
                        height: 5
                        radius: 2.5
                        color: OnboardingStepProgress.dotColor(index, root.stepIndex)
                        Accessible.ignored: true
                    }
                }
            }
            Text {
                id: stepText
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: OnboardingStepProgress.stepText(root.stepIndex, root.stepCount)
                color: OnboardingPalette.mutedText
                font: ShellFont.font(12)
                Accessible.ignored: true
            }
        }

        Loader {
            Layout.alignment: Qt.AlignVCenter
            sourceComponent: root.primary
        }
    }
}
