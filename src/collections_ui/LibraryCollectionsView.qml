import QtQuick
import QtQuick.Templates as T
import Vorla.Library
import Vorla.UiKit
import Vorla.CollectionsUi

// The library's Collections tab: the user's collections as board cards in an adaptive grid,
// filtered by `searchQuery`. Four skeleton cards while the first load runs; "No matches" for a
// search that finds nothing; "No collections yet" with "New collection"; the load's failure
// as LibraryLoadError when nothing is shown, else as a banner with "Retry" above the cards.
// A click on a card sets `selectedCollectionID`; F5 and Ctrl+R reload.
Rectangle {
    id: view

    property CollectionService collectionService
    property string searchQuery
    property string selectedCollectionID
    readonly property CollectionsGridModel controller: grid

    signal createCollection()

    color: ShellPalette.background

    CollectionsGridModel {
        id: grid
        collectionService: view.collectionService
        searchQuery: view.searchQuery
    }
    Component.onCompleted: grid.appear()

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        onActivated: grid.load()
    }

    // Cards of 210 to 320, 20 apart, filling the width 16 in from each side. Cards are whole
    // pixels wide (their pictures are then drawn without scaling); what that leaves over, and
    // the room cards at their widest leave, centres the grid.
    QtObject {
        id: layout
        readonly property real available: Math.max(0, view.width - 32)
        readonly property int count: Math.max(1, Math.floor((available + 20) / (210 + 20)))
        readonly property int cardWidth: Math.max(0, Math.min(320, Math.floor((available + 20) / count - 20)))
        readonly property int cellWidth: cardWidth + 20
        readonly property int leftMargin: 16 + Math.floor(Math.max(0, available + 20 - count * cellWidth) / 2)
    }

    Row {
        id: banner
        objectName: "refreshBanner"
        x: 16
        y: 12
        width: view.width - 32
        height: visible ? Math.max(28, bannerText.implicitHeight + 8) : 0
        visible: grid.showsBanner
        spacing: 8

        ShellGlyph {
            anchors.verticalCenter: parent.verticalCenter
            name: "icloud.slash"
            size: 12
            color: ShellPalette.secondaryText
        }
        Text {
            id: bannerText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 20 - retryButton.width - 16
            textFormat: Text.PlainText
            text: grid.loadError
            color: ShellPalette.secondaryText
            font: ShellFont.font(11)
            elide: Text.ElideRight
        }
        ShellButton {
            id: retryButton
            objectName: "retryButton"
            anchors.verticalCenter: parent.verticalCenter
            text: "Retry"
            onClicked: grid.load()
        }
    }

    Loader {
        id: content
        y: banner.visible ? banner.y + banner.height + 16 : 0
        width: view.width
        height: view.height - y
        sourceComponent: grid.state === CollectionsGridModel.State.Error ? failed
                         : grid.state === CollectionsGridModel.State.Loading ? skeletons
                         : grid.state === CollectionsGridModel.State.NoMatch ? noMatch
                         : grid.state === CollectionsGridModel.State.Empty ? noCollections : cards
    }

    Component {
        id: failed
        Item {
            LibraryLoadError {
                objectName: "collectionsLoadError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                message: grid.loadError
                onRetry: grid.load()
            }
        }
    }

    Component {
        id: skeletons
        ShellTileGrid {
            objectName: "collectionSkeletons"
            interactive: false
            leftMargin: layout.leftMargin
            topMargin: 12
            columns: layout.count
            cellWidth: layout.cellWidth
            cellHeight: layout.cardWidth + 44 + 16
            tiles: 4
            tile: BoardCardSkeleton {
                width: layout.cardWidth
            }
        }
    }

    Component {
        id: noMatch
        Item {
            Column {
                objectName: "noMatchState"
                x: 32
                y: 60
                width: parent.width - 64
                spacing: 10

                ShellGlyph {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "magnifyingglass"
                    size: 28
                    color: ShellPalette.tertiaryText
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "No matches"
                    color: ShellPalette.white
                    font: ShellFont.font(17, Font.DemiBold)
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Try a different name."
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(14)
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    Component {
        id: noCollections
        Item {
            Column {
                objectName: "noCollectionsState"
                x: 32
                y: 60
                width: parent.width - 64
                spacing: 14

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 56
                    height: 56
                    radius: 28
                    color: ShellPalette.raisedSurface

                    ShellGlyph {
                        anchors.centerIn: parent
                        name: "square.stack"
                        size: 28
                        color: ShellPalette.tertiaryText
                    }
                }
                Column {
                    width: parent.width
                    spacing: 4

                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "No collections yet"
                        color: ShellPalette.white
                        font: ShellFont.font(17, Font.DemiBold)
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "Group designs you love into collections."
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(14)
                        wrapMode: Text.Wrap
                    }
                }
                T.AbstractButton {
                    id: newButton
                    objectName: "newCollectionButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    implicitWidth: newLabel.implicitWidth + 36
                    implicitHeight: Math.max(36, newLabel.implicitHeight + 20)
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: newLabel.text
                    onClicked: view.createCollection()

                    background: Rectangle {
                        radius: height / 2
                        color: ShellPalette.white
                        ShellFocusRing {
                            shown: newButton.visualFocus
                            cornerRadius: parent.radius
                        }
                    }
                    contentItem: Text {
                        id: newLabel
                        text: "New collection"
                        color: ShellPalette.background
                        font: ShellFont.font(14, Font.DemiBold)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }

    Component {
        id: cards
        ShellTileGrid {
            id: cardGrid
            objectName: "collectionCards"
            leftMargin: layout.leftMargin
            topMargin: 12
            bottomMargin: 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            columns: layout.count
            cellWidth: layout.cellWidth
            cellHeight: layout.cardWidth + 44 + 18
            tiles: grid.cards
            T.ScrollBar.vertical: T.ScrollBar {
                policy: T.ScrollBar.AsNeeded
                contentItem: Rectangle {
                    implicitWidth: 6
                    radius: 3
                    color: ShellPalette.white12
                }
            }

            tile: T.AbstractButton {
                id: cell

                required property var modelData

                objectName: "collectionCard-" + modelData.title
                width: layout.cardWidth
                height: card.implicitHeight
                padding: 0
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title
                onClicked: view.selectedCollectionID = modelData.id

                contentItem: BoardCard {
                    id: card
                    // The collection first: a reused card then fetches the new one's previews once.
                    collectionId: cell.modelData.id
                    title: cell.modelData.title
                    isPrivate: cell.modelData.isPrivate
                    itemCount: cell.modelData.itemCount
                    itemNoun: "reference"
                    lastActivityAt: cell.modelData.lastActivityAt
                    initialPreviewPaths: cell.modelData.initialPreviewPaths
                    collectionService: view.collectionService
                }
                // The 3 % white of a hovered card, over the card and its preview's corners.
                Rectangle {
                    z: 1
                    anchors.fill: parent
                    radius: 12
                    color: Qt.rgba(1, 1, 1, 0.03)
                    visible: cell.hovered
                }
            }
        }
    }
}
