import QtQuick
import Vorla.UiKit

// The grid card of one portfolio item: the thumbnail, the title on one line and the category,
// with an accent look while selected. `item` is {id, title, categoryName, imageURL, …}. The
// image is decoded at most 600 px on its longest side: grids show thumbnails only.
Item {
    id: card

    property var item: ({})
    property bool isSelected: false
    readonly property url imageURL: item && item.imageURL ? item.imageURL : ""
    readonly property int maximumPixelSize: 600

    implicitWidth: 200
    implicitHeight: column.implicitHeight + 16

    Rectangle {
        objectName: "cardFill"
        anchors.fill: parent
        radius: 12
        color: card.isSelected ? Qt.rgba(ShellPalette.accent.r, ShellPalette.accent.g, ShellPalette.accent.b, 0.1)
                               : ShellPalette.raisedSurface
        border.width: card.isSelected ? 1.5 : 0
        border.color: Qt.rgba(ShellPalette.accent.r, ShellPalette.accent.g, ShellPalette.accent.b, 0.4)
    }

    Column {
        id: column
        x: 8
        y: 8
        width: card.width - 16
        spacing: 8

        ThumbnailStyle {
            width: parent.width
            height: 140
            cornerRadius: 6

            Rectangle {
                width: parent.width
                height: parent.height
                color: ShellPalette.background
            }
            StorageAsyncImage {
                id: thumbnail
                objectName: "thumbnail"
                width: parent.width
                height: parent.height
                visible: card.imageURL.toString() !== ""
                url: card.imageURL
                maxPixelSize: card.maximumPixelSize
                fillMode: StorageAsyncImage.PreserveAspectCrop

                ShellSpinner {
                    anchors.centerIn: parent
                    visible: thumbnail.loading
                }
                ShellGlyph {
                    anchors.centerIn: parent
                    visible: thumbnail.phase === StorageAsyncImage.Failure
                    name: "photo"
                    size: 18
                    color: ShellPalette.secondaryText
                }
            }
        }

        Column {
            width: parent.width
            spacing: 4

            Text {
                objectName: "cardTitle"
                width: parent.width
                textFormat: Text.PlainText
                text: card.item ? card.item.title || "" : ""
                color: ShellPalette.white
                font: ShellFont.font(12, Font.Medium)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "cardCategory"
                width: parent.width
                textFormat: Text.PlainText
                text: card.item ? card.item.categoryName || "" : ""
                color: ShellPalette.secondaryText
                font: ShellFont.font(10)
                wrapMode: Text.Wrap
            }
        }
    }
}
