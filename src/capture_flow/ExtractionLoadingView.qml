import QtQuick
import Vorla.CaptureFlow
import Vorla.Capture
import Vorla.Core
import Vorla.UiKit

// The third step of the capture panel: the analysis of the image runs as soon as the step
// shows; a skeleton shimmers and "Analyzing design..." pulses meanwhile. A failure shows its
// sentence with "Retry" and "Continue without analysis".
Item {
    id: root
    objectName: "extractionLoadingView"

    required property CaptureManager captureManager
    property CaptureFlowModel flow
    property bool showsScreenshot: true
    readonly property ExtractionStep step: extraction

    property real shimmerPhase: 0
    property real pulseOpacity: 0.4

    implicitWidth: 380
    implicitHeight: column.implicitHeight + 40

    ExtractionStep {
        id: extraction
        captureManager: root.captureManager
    }

    Component.onCompleted: extraction.startAnalysis()

    SequentialAnimation on pulseOpacity {
        running: !MotionPreference.reduceMotion
        loops: Animation.Infinite
        NumberAnimation { from: 0.4; to: 1.0; duration: 1200; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1.0; to: 0.4; duration: 1200; easing.type: Easing.InOutQuad }
    }
    SequentialAnimation on shimmerPhase {
        running: !MotionPreference.reduceMotion
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1800 }
    }

    Column {
        id: column
        x: 20
        y: 20
        width: root.width - 40

        StepPreview {
            objectName: "stepPreview"
            visible: root.showsScreenshot
            width: parent.width
            opacity: 0.85
            image: root.captureManager.screenshot
            imageSize: root.flow ? root.flow.screenshotSize : Qt.size(0, 0)
            maxImageHeight: 140
            cornerRadius: 10
            shadowOpacity: 0.3
            shadowBlur: 12
            shadowOffset: 4
        }

        Column {
            width: parent.width
            spacing: 16

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 28
                spacing: 12

                Repeater {
                    model: [180, 140, 160, 120]
                    ShimmerBar {
                        required property int modelData
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: modelData
                        phase: root.shimmerPhase
                    }
                }
            }

            Text {
                objectName: "extractionStatus"
                visible: !extraction.hasError
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: extraction.statusText
                color: ShellPalette.tertiaryText
                font: ShellFont.font(13)
                opacity: MotionPreference.reduceMotion ? 1 : root.pulseOpacity
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Column {
                objectName: "extractionFailure"
                visible: extraction.hasError
                width: parent.width
                spacing: 8

                Text {
                    objectName: "extractionError"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: extraction.errorText
                    color: "#ff453a"
                    font: ShellFont.font(11)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                ShellButton {
                    objectName: "retryAnalysis"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Retry")
                    controlSize: ShellButtonStyle.Small
                    onClicked: extraction.retry()
                }
                FlowPlainButton {
                    objectName: "continueWithoutAnalysis"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Continue without analysis")
                    textSize: 12
                    labelColor: ShellPalette.titleText
                    onClicked: extraction.continueWithoutAnalysis()
                }
                Text {
                    width: parent.width
                    text: qsTr("Keep your image, notes, and destination. You can analyze it later.")
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(11)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }
        }

        Item { width: 1; height: 16 }

        FlowPlainButton {
            objectName: "extractionCancel"
            anchors.horizontalCenter: parent.horizontalCenter
            bottomPadding: 12
            labelColor: ShellPalette.titleText
            text: qsTr("Cancel")
            onClicked: extraction.cancel()
        }
    }
}
