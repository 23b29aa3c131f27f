import QtQuick
import QtQuick.Templates as T
import Vorla.StepControls
import Vorla.UiKit

// The sheet the collect step shows when the user goes on with fewer than ten designs: the
// saved designs in ten slots, how many are missing, "Keep choosing" (the default, on Return)
// and "Skip for now · keep N designs". It only draws: the step gives the pictures, the
// numbers and the texts, and answers both buttons.
T.Popup {
    id: sheet

    // The pictures of the saved designs in the step's order (the first ten get a slot).
    property var images: []
    property int count: 0
    property string progressText
    property string skipTitle

    signal keepChoosing()
    signal skipped()

    readonly property int target: 10

    width: 440
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    modal: true
    focus: true
    padding: 26
    closePolicy: T.Popup.CloseOnEscape
    anchors.centerIn: T.Overlay.overlay
    objectName: "collectReminderSheet"

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    background: Rectangle {
        radius: 12
        color: "#1d1d1d"
        border.width: 1
        border.color: "#2c2c2c"
    }

    contentItem: Column {
        spacing: 0

        Keys.onReturnPressed: sheet.keepChoosing()
        Keys.onEnterPressed: sheet.keepChoosing()

        Text {
            width: parent.width
            text: "Save 10 designs to give your AI more examples"
            wrapMode: Text.Wrap
            color: "#f8f8f8"
            font: ShellFont.font(18, Font.DemiBold)
        }
        Item { width: 1; height: 8 }
        Text {
            width: parent.width
            text: "We recommend at least 10 references. A mix of motion, layouts, colors, and typography gives your AI more to draw from when you ask it to use this collection."
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(fontInfo.pixelSize * 1.2) + 2
            color: "#888888"
            font: ShellFont.font(13)
        }
        Item { width: 1; height: 20 }
        Grid {
            id: slots
            objectName: "reminderSlots"
            readonly property real side: (width - 4 * 8) / 5
            width: parent.width
            columns: 5
            columnSpacing: 8
            rowSpacing: 8

            Repeater {
                model: sheet.target
                delegate: Rectangle {
                    id: slot
                    required property int index
                    readonly property bool filled: index < sheet.images.length
                    objectName: "reminderSlot-" + index
                    width: slots.side
                    height: slots.side
                    radius: 10
                    color: "#242424"

                    StorageAsyncImage {
                        visible: slot.filled
                        anchors.fill: parent
                        anchors.margins: 6
                        url: slot.filled ? sheet.images[slot.index] : ""
                        maxPixelSize: 200
                        fillMode: StorageAsyncImage.PreserveAspectFit
                    }
                    ShellGlyph {
                        visible: !slot.filled
                        anchors.centerIn: parent
                        name: "plus"
                        size: 13
                        color: "#888888"
                    }
                }
            }
        }
        Item { width: 1; height: 16 }
        Row {
            spacing: 8
            Text {
                objectName: "reminderSavedCount"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: sheet.count + " saved"
                color: "#f8f8f8"
                font: ShellFont.font(13, Font.DemiBold)
            }
            Text {
                objectName: "reminderMissing"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: sheet.progressText
                color: "#888888"
                font: ShellFont.font(13)
            }
        }
        Item { width: 1; height: 22 }
        OnboardingPrimaryButton {
            objectName: "keepChoosing"
            width: parent.width
            height: 40
            title: "Keep choosing"
            onClicked: sheet.keepChoosing()
        }
        Item { width: 1; height: 10 }
        OnboardingSecondaryButton {
            objectName: "reminderSkip"
            width: parent.width
            height: 40
            title: sheet.skipTitle
            onClicked: sheet.skipped()
        }
    }
}
