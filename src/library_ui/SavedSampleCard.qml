import QtQuick
import Vorla.Library
import Vorla.UiKit
import Vorla.LibraryUi

// The grid card of a save of another person's design: its screenshot, its name, "Saved from"
// and the owner, with the owner's avatar. Saves carry no favourite mark.
DesignTile {
    id: card

    required property savedSample sample
    // The longest side of the screenshot thumbnail, in pixels; a grid passes its tile size.
    property int thumbnailPixelSize: 900

    title: sample.name
    subtitle: "Saved from " + sample.ownerLabel
    isFavorite: false

    leading: [
        Item {
            width: 24
            height: 24

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: ShellPalette.avatarPlaceholder
                visible: avatar.phase !== StorageAsyncImage.Success
            }
            StorageAsyncImage {
                id: avatar
                anchors.fill: parent
                url: card.sample.ownerAvatarURL
                maxPixelSize: 96
                fillMode: StorageAsyncImage.PreserveAspectCrop
                cornerRadius: width / 2
            }
        }
    ]

    // A plain frame, so that the image keeps its own corners inside the tile's.
    Item {
        anchors.fill: parent

        StorageAsyncImage {
            id: artwork
            objectName: "savedCardImage"
            anchors.fill: parent
            url: card.sample.screenshotURL
            maxPixelSize: card.thumbnailPixelSize
            fillMode: StorageAsyncImage.PreserveAspectFit
            cornerRadius: 6

            ShellGlyph {
                anchors.centerIn: parent
                visible: artwork.phase === StorageAsyncImage.Failure
                name: "photo"
                size: 16
                color: ShellPalette.mutedText
            }
            ShellProgressIndicator {
                anchors.centerIn: parent
                visible: artwork.phase === StorageAsyncImage.Empty
                size: 16
            }
        }
    }
}
