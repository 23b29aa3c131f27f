import QtQuick
import Vorla.UiKit
import Vorla.Community

// One design of the discover grid: its artwork, name and author line, the author's avatar, the
// "Motion" badge of a recording, and the bookmark that saves it. A click elsewhere on the tile
// emits `clicked` (the page opens the design); the bookmark emits `save`.
DesignTile {
    id: tile

    property discoverItem item
    property string authorLine
    property string initial
    property string saveSymbol: "bookmark"
    property string saveTooltip
    property string saveLabel
    property bool playsMotion: false

    signal save()

    title: item.name
    subtitle: authorLine
    badge: item.isMotion ? "Motion" : ""

    DiscoverArtwork {
        anchors.fill: parent
        item: tile.item
        playsMotion: tile.playsMotion
    }

    accessory: [
        DiscoverSaveButton {
            objectName: "saveButton"
            symbol: tile.saveSymbol
            subject: tile.item.id
            help: tile.saveTooltip
            label: tile.saveLabel
            onClicked: tile.save()
        }
    ]

    // The author's picture, or the initial on a dark disc while there is none to show.
    leading: [
        Item {
            objectName: "authorAvatar"
            width: 24
            height: 24

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: "#2a2a2a"
                visible: avatar.phase !== StorageAsyncImage.Success

                Text {
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: tile.initial
                    color: "#888888"
                    font: ShellFont.font(11, Font.Medium)
                }
            }

            StorageAsyncImage {
                id: avatar
                anchors.fill: parent
                url: tile.item.avatarURL
                maxPixelSize: 96
                fillMode: StorageAsyncImage.PreserveAspectCrop
                cornerRadius: 12
            }
        }
    ]
}
