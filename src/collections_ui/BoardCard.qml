import QtQuick
import QtQuick.Layouts
import Vorla.Library
import Vorla.UiKit
import Vorla.CollectionsUi

// The card of one collection in the collections grid: a square mosaic of up to three
// previews, a lock for a private collection, the title, and the count with the time of the
// last activity. Once shown it fetches the collection's first three screenshots. Every tile
// loads the same square picture of each screenshot, made by the storage server at the
// preview's size.
Item {
    id: card

    property alias title: board.title
    property bool isPrivate: false
    property alias itemCount: board.itemCount
    property alias itemNoun: board.itemNoun
    property alias lastActivityAt: board.lastActivityAt
    property alias initialPreviewPaths: board.initialPreviewPaths
    property alias collectionId: board.collectionId
    property alias collectionService: board.collectionService
    readonly property BoardCardModel controller: board
    // What the card is drawn on: its preview's corners are painted in this colour.
    property color backdrop: ShellPalette.background

    implicitWidth: 240
    implicitHeight: column.implicitHeight

    BoardCardModel {
        id: board
        previewPixels: preview.width * Screen.devicePixelRatio
    }
    Component.onCompleted: board.appear()

    Column {
        id: column
        width: card.width
        spacing: 8

        Item {
            width: parent.width
            height: width

            ShellRoundedClip {
                id: preview
                objectName: "boardPreview"
                anchors.fill: parent
                cornerRadius: 12

                Rectangle {
                    anchors.fill: parent
                    visible: board.mosaicURLs.length === 0
                    color: "#1e1e1e"

                    Column {
                        anchors.centerIn: parent
                        spacing: 6

                        ShellGlyph {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "square.stack"
                            size: 20
                            weight: Font.Light
                            color: ShellPalette.tertiaryText
                        }
                        Text {
                            objectName: "initial"
                            anchors.horizontalCenter: parent.horizontalCenter
                            textFormat: Text.PlainText
                            text: board.initial
                            color: ShellPalette.tertiaryText
                            opacity: 0.5
                            font: ShellFont.font(18, Font.Bold)
                        }
                    }
                }

                BoardCardTile {
                    objectName: "singleTile"
                    anchors.fill: parent
                    visible: board.mosaicURLs.length === 1
                    url: visible ? board.mosaicPictureURLs[0] : ""
                    originalURL: visible ? board.mosaicURLs[0] : ""
                }

                Row {
                    anchors.fill: parent
                    visible: board.mosaicURLs.length === 3
                    spacing: 2

                    BoardCardTile {
                        objectName: "leftTile"
                        width: Math.floor((parent.width - 2) / 2)
                        height: parent.height
                        url: parent.visible ? board.mosaicPictureURLs[0] : ""
                        originalURL: parent.visible ? board.mosaicURLs[0] : ""
                        }
                    Column {
                        width: parent.width - 2 - Math.floor((parent.width - 2) / 2)
                        height: parent.height
                        spacing: 2

                        BoardCardTile {
                            objectName: "topRightTile"
                            width: parent.width
                            height: Math.floor((parent.height - 2) / 2)
                            url: parent.parent.visible ? board.mosaicPictureURLs[1] : ""
                            originalURL: parent.parent.visible ? board.mosaicURLs[1] : ""
                                }
                        BoardCardTile {
                            objectName: "bottomRightTile"
                            width: parent.width
                            height: parent.height - 2 - Math.floor((parent.height - 2) / 2)
                            url: parent.parent.visible ? board.mosaicPictureURLs[2] : ""
                            originalURL: parent.parent.visible ? board.mosaicURLs[2] : ""
                                }
                    }
                }
            }

            // The preview's corners outside its radius, painted in the backdrop's colour: the
            // pictures get the placeholder's rounded corners without a rounded copy of each.
            Rectangle {
                objectName: "previewCorners"
                readonly property real band: 6 // covers a corner of radius 12 (more than 12 × (√2 − 1))
                anchors.fill: parent
                anchors.margins: -band
                radius: preview.cornerRadius + band
                color: "transparent"
                border.width: band
                border.color: card.backdrop
            }
        }

        Column {
            x: 2
            width: parent.width - 4
            spacing: 2

            Item {
                width: parent.width
                height: 18

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    spacing: 5

                    ShellGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: card.isPrivate
                        name: "lock.fill"
                        size: 10
                        weight: Font.DemiBold
                        color: ShellPalette.tertiaryText
                    }
                    Text {
                        objectName: "cardTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - (card.isPrivate ? 20 : 0)
                        textFormat: Text.PlainText
                        text: board.title
                        color: ShellPalette.white
                        font: ShellFont.font(14, Font.DemiBold)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
            Text {
                objectName: "countLine"
                width: parent.width
                textFormat: Text.PlainText
                text: board.countLine
                color: ShellPalette.tertiaryText
                font: ShellFont.font(11)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
