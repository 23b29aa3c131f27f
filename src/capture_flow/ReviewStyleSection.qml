import QtQuick
import Vorla.CaptureFlow
import Vorla.UiKit

// The style the analysis found, in words: one line while collapsed, a dotted list expanded.
Column {
    id: root

    required property TokenReviewModel review

    ReviewSectionHeader {
        objectName: "styleHeader"
        width: root.width
        label: qsTr("Style")
        expanded: root.review.styleExpanded
        onClicked: root.review.toggleStyle()

        Text {
            objectName: "styleSummary"
            visible: !root.review.styleExpanded
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.review.styleSummary
            color: ShellPalette.tertiaryText
            font: ShellFont.font(12)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Column {
        objectName: "styleDetails"
        visible: root.review.styleExpanded
        x: 16
        width: root.width - 32
        bottomPadding: 12
        spacing: 4

        Repeater {
            model: root.review.styleDetails

            Row {
                required property string modelData
                spacing: 8

                Rectangle {
                    y: 5
                    width: 4
                    height: 4
                    radius: 2
                    color: ShellPalette.secondaryText
                }
                Text {
                    textFormat: Text.PlainText
                    text: parent.modelData
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(12)
                }
            }
        }

        Text {
            visible: root.review.styleDetails.length === 0
            text: qsTr("No style details extracted")
            color: ShellPalette.tertiaryText
            font: ShellFont.font(10)
        }
    }
}
