import QtQuick
import Vorla.Core
import Vorla.UiKit
import Vorla.Reference
import Vorla.ReferenceMedia

// A still design on its stage: the image fitted into the room left by 32 around it (14 and
// the help line below, and 44 for the expand button that hangs under it), its pins over it,
// the one-time tip over its bottom-left corner, and the help line shown on the Annotations tab.
// `mediaRect` is where the image is drawn, in the stage's coordinates.
Item {
    id: stage

    property ReferenceStore store
    readonly property rect mediaRect: image.phase === StorageAsyncImage.Success
                                      ? Qt.rect(image.x, image.y, image.width, image.height) : Qt.rect(0, 0, 0, 0)

    ReferenceStageModel {
        id: texts
        store: stage.store
    }

    // The room for the image.
    Item {
        id: room
        x: 32
        y: 32
        width: Math.max(0, stage.width - 64)
        height: Math.max(0, stage.height - 32 - 14 - helpLine.height - 12 - 44)
    }

    Rectangle {
        objectName: "imagePlaceholder"
        visible: image.phase === StorageAsyncImage.Empty
        width: Math.min(room.width, 560)
        height: Math.min(room.height, 380)
        x: room.x + (room.width - width) / 2
        y: room.y + (room.height - height) / 2
        radius: 10
        color: ShellPalette.tilePanelFill
    }

    Column {
        visible: image.phase === StorageAsyncImage.Failure
        anchors.centerIn: room
        spacing: 8

        ShellGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "photo"
            size: 22
            weight: Font.Light
            color: ShellPalette.mutedText
        }
        Text {
            text: "This image couldn’t load."
            color: ShellPalette.mutedText
            font: ShellFont.font(13)
        }
    }

    ShellShadow {
        visible: image.phase === StorageAsyncImage.Success
        anchors.fill: image
        cornerRadius: 10
        blur: 24
        offsetY: 8
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    StorageAsyncImage {
        id: image

        readonly property real fit: sourceSize.width > 0 && sourceSize.height > 0
                                    ? Math.min(room.width / sourceSize.width, room.height / sourceSize.height) : 1

        objectName: "stageImage"
        url: stage.store ? stage.store.imageURL : ""
        maxPixelSize: 2800
        fillMode: StorageAsyncImage.Stretch
        cornerRadius: 10
        width: phase === StorageAsyncImage.Success ? sourceSize.width * fit : room.width
        height: phase === StorageAsyncImage.Success ? sourceSize.height * fit : room.height
        x: room.x + (room.width - width) / 2
        y: room.y + (room.height - height) / 2

        ReferencePinLayer {
            anchors.fill: parent
            visible: image.phase === StorageAsyncImage.Success
            store: stage.store
            isVideo: false
        }

        Rectangle {
            id: hint

            objectName: "annotationHint"
            x: 12
            y: parent.height - height - 12
            width: hintRow.implicitWidth + 12 + 6
            height: hintRow.implicitHeight + 16
            radius: 12
            color: Qt.rgba(0x2c / 255, 0x2c / 255, 0x2c / 255, 0.96)
            border.width: 1
            border.color: ShellPalette.overlayCardBorder
            visible: opacity > 0
            opacity: texts.showsHint && image.phase === StorageAsyncImage.Success ? 1 : 0

            Behavior on opacity { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 200 } }

            Row {
                id: hintRow
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    Text {
                        text: "Click a detail"
                        color: ShellPalette.titleText
                        font: ShellFont.font(12.5, Font.DemiBold)
                    }
                    Text {
                        text: "Say what you like or dislike."
                        color: ShellPalette.mutedText
                        font: ShellFont.font(12)
                    }
                }
                ReferenceGlyphButton {
                    objectName: "dismissTip"
                    anchors.verticalCenter: parent.verticalCenter
                    systemImage: "xmark"
                    size: 10
                    side: 20
                    weight: Font.DemiBold
                    color: ShellPalette.mutedText
                    help: "Dismiss tip"
                    onClicked: texts.dismissHint()
                }
            }
        }
    }

    ReferenceExpandButton {
        visible: image.phase === StorageAsyncImage.Success
        store: stage.store
        x: image.x + (image.width - width) / 2
        y: image.y + image.height + 14
    }

    Text {
        id: helpLine
        objectName: "helpLine"
        anchors.horizontalCenter: parent.horizontalCenter
        y: stage.height - 14 - height
        textFormat: Text.PlainText
        text: texts.helpLine
        color: ShellPalette.mutedText
        font: ShellFont.font(12)
        opacity: texts.showsHelpLine ? 1 : 0
    }
}
