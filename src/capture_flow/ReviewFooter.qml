import QtQuick
import Vorla.CaptureFlow
import Vorla.UiKit

// The foot of the token review editor: the save error, the save button (the default action)
// and "Cancel" and "Analyze again", all held while a save runs.
Column {
    id: root

    required property TokenReviewModel review

    topPadding: 8
    bottomPadding: 16
    leftPadding: 20
    rightPadding: 20
    spacing: 8

    Text {
        objectName: "saveError"
        visible: text !== ""
        width: root.width - root.leftPadding - root.rightPadding
        textFormat: Text.PlainText
        text: root.review.saveError
        color: ShellPalette.coral
        font: ShellFont.font(11)
        wrapMode: Text.Wrap
    }

    ShellButton {
        id: saveButton
        objectName: "saveButton"
        width: root.width - root.leftPadding - root.rightPadding
        height: Math.max(34, implicitHeight)
        text: root.review.saveLabel
        kind: ShellButtonStyle.Primary
        enabled: !root.review.isSaveDisabled
        onClicked: root.review.save()

        contentItem: Item {
            implicitWidth: saveRow.implicitWidth
            implicitHeight: saveRow.implicitHeight

            Row {
                id: saveRow
                anchors.centerIn: parent
                spacing: 8

                ShellProgressIndicator {
                    visible: root.review.isSaving
                    anchors.verticalCenter: parent.verticalCenter
                    size: 12
                    color: ShellPalette.primaryButtonLabel
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: saveButton.text
                    color: saveButton.labelColor
                    font: saveButton.font
                }
            }
        }
    }

    Item {
        width: root.width - root.leftPadding - root.rightPadding
        height: Math.max(cancelButton.implicitHeight, againButton.implicitHeight)
        enabled: !root.review.isSaving

        FlowPlainButton {
            id: cancelButton
            objectName: "reviewCancel"
            text: qsTr("Cancel")
            textSize: 12
            textWeight: Font.Medium
            onClicked: root.review.cancel()
        }
        FlowPlainButton {
            id: againButton
            objectName: "analyzeAgain"
            anchors.right: parent.right
            text: qsTr("Analyze again")
            textSize: 12
            textWeight: Font.Medium
            onClicked: root.review.analyzeAgain()
        }
    }
}
