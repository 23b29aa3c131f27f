import QtQuick
import Vorla.CaptureFlow
import Vorla.Capture
import Vorla.UiKit

// Stands in for the token review editor until it is built: the reviewed name, category and
// tags, the save error, and "Save" and "Cancel", so that a capture can be finished.
Item {
    id: root
    objectName: "tokenReviewPlaceholder"

    required property CaptureManager captureManager
    property CaptureFlowModel flow
    property bool showsScreenshot: true

    implicitWidth: 380
    implicitHeight: column.implicitHeight + 40

    Column {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 12

        StepPreview {
            objectName: "stepPreview"
            visible: root.showsScreenshot
            width: parent.width
            image: root.captureManager.screenshot
            imageSize: root.flow ? root.flow.screenshotSize : Qt.size(0, 0)
            maxImageHeight: 160
        }

        Text {
            width: parent.width
            text: root.captureManager.reviewName !== "" ? root.captureManager.reviewName : qsTr("Untitled")
            color: ShellPalette.titleText
            font: ShellFont.font(15, Font.DemiBold)
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            width: parent.width
            text: [root.captureManager.reviewCategory].concat(root.captureManager.reviewTags).join(" · ")
            color: ShellPalette.mutedText
            font: ShellFont.font(12)
            wrapMode: Text.Wrap
        }

        Text {
            visible: text !== ""
            width: parent.width
            text: root.captureManager.captureSaveError
            color: ShellPalette.coral
            font: ShellFont.font(11)
            wrapMode: Text.Wrap
        }

        Row {
            spacing: 8

            ShellButton {
                objectName: "reviewSave"
                text: qsTr("Save")
                kind: ShellButtonStyle.Primary
                enabled: !root.captureManager.isSavingCapture
                onClicked: root.captureManager.saveReviewedCapture()
            }
            ShellButton {
                objectName: "reviewCancel"
                text: qsTr("Cancel")
                enabled: !root.captureManager.isSavingCapture
                onClicked: root.captureManager.closeFlow()
            }
        }
    }
}
