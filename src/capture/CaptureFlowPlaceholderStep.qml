import QtQuick
import Vorla.Capture
import Vorla.UiKit

// Stands in for the capture panel's steps until they are built: the image of the upload,
// the step the flow is at, and the way out.
Item {
    id: root
    objectName: "captureFlowPlaceholderStep"

    required property CaptureManager captureManager
    property QtObject cloudSyncService
    property QtObject libraryStore
    property real maxHeight: 640
    property bool isEmbedded: false

    readonly property bool hasScreenshot: captureManager.state !== CaptureManager.CaptureState.idle
                                          && captureManager.state !== CaptureManager.CaptureState.selecting
    readonly property string stepName: {
        switch (captureManager.state) {
        case CaptureManager.CaptureState.selecting: return qsTr("Selecting")
        case CaptureManager.CaptureState.choosing: return qsTr("Choosing the upload type")
        case CaptureManager.CaptureState.noting: return qsTr("Adding a note")
        case CaptureManager.CaptureState.extracting: return qsTr("Analyzing")
        case CaptureManager.CaptureState.reviewing: return qsTr("Reviewing")
        case CaptureManager.CaptureState.saved: return qsTr("Saved")
        default: return qsTr("Nothing in progress")
        }
    }

    implicitWidth: 380
    implicitHeight: Math.min(maxHeight, column.implicitHeight + 48)

    Column {
        id: column
        x: 20
        y: 24
        width: parent.width - 40
        spacing: 14

        Text {
            width: parent.width - 30
            text: qsTr("Capture")
            color: ShellPalette.titleText
            font: ShellFont.font(15, Font.DemiBold)
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
        }

        FrozenImage {
            objectName: "placeholderScreenshot"
            visible: root.hasScreenshot
            width: parent.width
            height: Math.min(200, width * 0.6)
            fillMode: FrozenImage.PreserveAspectFit
            cornerRadius: 8
            image: root.captureManager.screenshot
        }

        Text {
            objectName: "placeholderStepName"
            width: parent.width
            textFormat: Text.PlainText
            text: root.stepName
            color: ShellPalette.bodyText
            font: ShellFont.font(13)
            wrapMode: Text.Wrap
        }

        ShellButton {
            objectName: "placeholderCancel"
            text: qsTr("Cancel")
            enabled: !root.captureManager.isSavingCapture
            onClicked: root.captureManager.closeFlow()
        }
    }
}
