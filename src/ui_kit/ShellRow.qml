import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.UiKit

// A selectable list row, 28 high (taller when the text is): a thumbnail (when `thumbnailURL` is set) or the glyph
// `icon`, the title, and `trailing` items at the end. A click, Space or Return emits
// `clicked`; a disabled row ignores them.
T.Control {
    id: control

    property string title
    property string icon
    property url thumbnailURL
    property bool isSelected: false
    property color titleColor: ShellPalette.bodyText
    property alias trailing: trailingSlot.data

    readonly property bool hasThumbnail: thumbnailURL.toString() !== ""
    readonly property bool down: tap.pressed

    signal clicked()

    implicitWidth: layout.implicitWidth + leftPadding + rightPadding
    implicitHeight: Math.max(28, layout.implicitHeight + 8)
    leftPadding: 8
    rightPadding: 8
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.45

    Accessible.onPressAction: if (enabled) clicked()
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    TapHandler {
        id: tap
        onTapped: control.clicked()
    }

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selectable: true
    Accessible.selected: isSelected

    contentItem: RowLayout {
        id: layout
        spacing: 8

        Item {
            implicitWidth: 16
            implicitHeight: 16
            visible: control.hasThumbnail || control.icon !== ""

            // Remote thumbnails go through the shared image loader (signed-in storage
            // downloads and the image cache). Until the picture is there (and when it cannot
            // be loaded) the row shows its glyph, never an empty square.
            ThumbnailStyle {
                objectName: "rowThumbnail"
                anchors.fill: parent
                visible: control.hasThumbnail && thumbnail.phase === StorageAsyncImage.Success
                cornerRadius: 4

                StorageAsyncImage {
                    id: thumbnail
                    objectName: "rowPicture"
                    width: 16
                    height: 16
                    url: control.thumbnailURL
                    maxPixelSize: 48
                    fillMode: StorageAsyncImage.PreserveAspectCrop
                }
            }

            ShellGlyph {
                objectName: "rowGlyph"
                anchors.centerIn: parent
                visible: !control.hasThumbnail || thumbnail.phase !== StorageAsyncImage.Success
                name: control.icon
                size: 13
                color: control.isSelected ? ShellPalette.titleText : ShellPalette.mutedText
            }
        }

        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: control.title
            color: control.titleColor
            font: ShellFont.font(13)
            elide: Text.ElideRight
        }

        Row {
            id: trailingSlot
            spacing: 6
            visible: children.length > 0
        }
    }

    background: Rectangle {
        radius: 6
        color: control.isSelected ? ShellPalette.white8
             : control.hovered && control.enabled ? ShellPalette.white5 : "transparent"

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 6
        }
    }
}
