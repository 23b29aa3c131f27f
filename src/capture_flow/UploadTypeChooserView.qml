import QtQuick
import Vorla.CaptureFlow
import Vorla.Capture
import Vorla.UiKit

// The first step of the capture panel: is the image a design the user likes, or the user's
// own work? Esc cancels the flow.
Item {
    id: root
    objectName: "uploadTypeChooserView"

    required property CaptureManager captureManager
    property CaptureFlowModel flow
    property bool showsScreenshot: true

    readonly property int alignment: showsScreenshot ? Qt.AlignHCenter : Qt.AlignLeft

    implicitWidth: 380
    implicitHeight: column.implicitHeight + 40

    Shortcut {
        sequences: ["Escape"]
        context: Qt.WindowShortcut
        onActivated: root.captureManager.closeFlow()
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
            image: root.captureManager.screenshot
            imageSize: root.flow ? root.flow.screenshotSize : Qt.size(0, 0)
            maxImageHeight: 200
            cornerRadius: 10
            shadowOpacity: 0.4
            shadowBlur: 16
            shadowOffset: 6
        }

        Item { width: 1; height: root.showsScreenshot ? 20 : 0 }

        Column {
            width: parent.width
            spacing: 10

            Column {
                width: parent.width
                spacing: 3
                bottomPadding: 4

                Text {
                    objectName: "chooserHeading"
                    width: parent.width
                    text: qsTr("What is this?")
                    color: "#f8f8f8"
                    font: ShellFont.font(15, Font.DemiBold)
                    horizontalAlignment: root.showsScreenshot ? Text.AlignHCenter : Text.AlignLeft
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "chooserExplanation"
                    visible: !root.showsScreenshot
                    width: parent.width
                    text: qsTr("Inspiration teaches your vorla. Your own work goes to your portfolio.")
                    color: "#888888"
                    font: ShellFont.font(12.5)
                    wrapMode: Text.Wrap
                }
            }

            ChooserRow {
                objectName: "inspirationRow"
                width: parent.width
                glyph: "heart"
                title: qsTr("Inspiration")
                subtitle: qsTr("A design you like from someone else")
                onClicked: root.captureManager.chooseUploadType(CaptureManager.UploadType.inspiration)
            }

            ChooserRow {
                objectName: "myWorkRow"
                width: parent.width
                glyph: "square.grid.2x2"
                title: qsTr("My work")
                subtitle: qsTr("Something you made, for your portfolio")
                onClicked: root.captureManager.chooseUploadType(CaptureManager.UploadType.portfolio)
            }
        }

        Item { width: 1; height: 16 }

        Item {
            width: parent.width
            height: cancel.implicitHeight

            ShellButton {
                id: cancel
                objectName: "chooserCancel"
                x: root.showsScreenshot ? (parent.width - width) / 2 : 0
                text: qsTr("Cancel")
                kind: ShellButtonStyle.Secondary
                onClicked: root.captureManager.closeFlow()
            }
        }
    }
}
