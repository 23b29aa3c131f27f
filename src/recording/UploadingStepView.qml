import QtQuick
import QtQuick.Layouts
import QtMultimedia
import Vorla.UiKit
import Vorla.Recording

// The uploading step: the clip playing under a sweep, the stage's title, the name (or, while
// the video is analysed, the reading status), the three steps with the upload's percent and
// bar, and a word on hiding the sheet.
RowLayout {
    id: view

    required property TrimSheetModel model

    spacing: 32

    Rectangle {
        objectName: "clipBox"
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: 320
        implicitHeight: 368
        radius: 22
        color: Qt.rgba(1, 1, 1, 0.04)

        ShellRoundedClip {
            objectName: "clip"
            anchors.centerIn: parent
            width: view.model.clip.boxWidth
            height: view.model.clip.boxHeight
            cornerRadius: 14

            Rectangle {
                anchors.fill: parent
                color: "black"
            }
            VideoOutput {
                id: video
                anchors.fill: parent
                fillMode: VideoOutput.PreserveAspectCrop
                visible: view.model.clip.duration > 0
                Component.onCompleted: view.model.attachVideoOutput(video)
                Component.onDestruction: view.model.attachVideoOutput(null)
            }
            LickSweep {
                anchors.centerIn: parent
                repeats: true
                delay: 0
                tongue: true
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 0

        Text {
            objectName: "stageTitle"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: view.model.uploading.stageTitle
            color: "#f8f8f8"
            font: ShellFont.font(22, Font.DemiBold, -0.3)
        }
        Text {
            objectName: "uploadingStatus"
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: view.model.uploading.currentUploadStep !== 2
            textFormat: Text.PlainText
            text: view.model.details.name
            color: "#888888"
            font: ShellFont.font(13)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        RecordingReadingLine {
            objectName: "readingStatus"
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: view.model.uploading.currentUploadStep === 2
            status: view.model.uploading.readingStatus
            color: "#888888"
            font: ShellFont.font(13)
        }
        ColumnLayout {
            objectName: "uploadSteps"
            Layout.fillWidth: true
            Layout.topMargin: 24
            spacing: 14

            Repeater {
                model: ["Upload", "Prepare playback", "Pull out colors, type and motion"]
                delegate: UploadStepRow {
                    required property string modelData
                    objectName: "uploadStep" + index
                    Layout.fillWidth: true
                    label: modelData
                    current: view.model.uploading.currentUploadStep
                    percent: index === 0 ? view.model.uploading.percentText : ""
                }
            }
            Rectangle {
                objectName: "progressBar"
                Layout.fillWidth: true
                visible: view.model.uploading.showsProgress
                implicitHeight: 4
                radius: 2
                color: Qt.rgba(1, 1, 1, 0.1)
                Accessible.role: Accessible.ProgressBar

                Rectangle {
                    objectName: "progressFill"
                    width: parent.width * view.model.uploading.progress
                    height: parent.height
                    radius: 2
                    color: "#4587ec"
                }
            }
        }
        Text {
            objectName: "hideHint"
            Layout.fillWidth: true
            Layout.topMargin: 28
            text: "You can hide this. It keeps going and shows up in your library when it’s ready."
            color: "#888888"
            font: ShellFont.font(11.5)
            wrapMode: Text.Wrap
        }
    }
}
