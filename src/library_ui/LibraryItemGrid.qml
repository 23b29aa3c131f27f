import QtQuick
import QtQuick.Window
import QtQuick.Templates as T
import Vorla.Core
import Vorla.Library
import Vorla.UiKit
import Vorla.LibraryUi

// The lazily built grid of the library pane, for All Saves (`isAllSaves`: own designs and
// saves, as cards or, in list mode, as rows in one column) or for the own designs of a
// navigation item (cards). Up and Down move the selection one item in list order; a click
// selects; an own design carries its menu. Rows of tiles reused as the grid scrolls.
ShellTileGrid {
    id: grid

    required property LibraryContentModel content
    required property SampleContextMenu sampleMenu
    property bool isAllSaves: true
    readonly property bool showsRows: isAllSaves && content.isListMode
    property real topPadding: isAllSaves ? 8 : 24
    property real bottomPadding: isAllSaves ? 32 : 24
    readonly property real rowSpacing: 16

    readonly property real itemWidth: showsRows ? Math.max(1, width - 64) : layout.columnWidth
    // Card thumbnails at the tile's pixel width, in steps of 128 so that the cache's keys
    // stay few while the window is resized.
    readonly property int thumbnailPixelSize: Math.ceil(itemWidth * Screen.devicePixelRatio / 128) * 128
    readonly property real itemHeight: showsRows ? 72
                                       : Math.round(itemWidth / 1.18) + 10 + Math.max(24, Math.ceil(captionMetrics.height))

    // Keeps the selected item on screen after a key move.
    function revealSelection() {
        const row = isAllSaves ? content.selectedEntryRow() : content.selectedSampleRow()
        if (row >= 0)
            positionViewAtTile(row, ListView.Contain)
    }

    readonly property LibraryEntryListModel list: isAllSaves ? content.entries : content.samples

    tiles: list
    columns: showsRows ? 1 : layout.count
    cellWidth: itemWidth + (showsRows ? 0 : layout.spacing)
    cellHeight: itemHeight + rowSpacing
    leftMargin: showsRows ? 32 : layout.leadingMargin
    topMargin: topPadding
    bottomMargin: Math.max(0, bottomPadding - rowSpacing)
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    activeFocusOnTab: true
    Accessible.role: Accessible.List

    T.ScrollBar.vertical: LibraryScrollBar {}

    Keys.onUpPressed: event => move(-1, event)
    Keys.onDownPressed: event => move(1, event)
    function move(offset, event) {
        event.accepted = true
        if (isAllSaves) {
            content.moveEntrySelection(offset)
        } else {
            content.moveSampleSelection(offset)
            Qt.callLater(grid.forceActiveFocus)
        }
        revealSelection()
    }

    LibraryGridColumns {
        id: layout
        width: grid.width
    }
    FontMetrics {
        id: captionMetrics
        font: ShellFont.font(13, Font.Medium)
    }

    tile: LibraryGridTile {
        id: cell

        required tileIndex
        required property bool isOwned
        required sample
        required property savedSample savedSample
        // Numbers only: a binding that a tile given another design evaluates again makes
        // no JavaScript object.
        readonly property bool isSelected: tileIndex === (isOwned ? grid.list.selectedOwnRow : grid.list.selectedSavedRow)

        width: grid.cellWidth
        height: grid.cellHeight

        function select() {
            if (grid.isAllSaves)
                grid.content.selectEntry(tileIndex)
            else
                grid.content.selectSample(tileIndex)
        }

        Loader {
            width: grid.itemWidth
            height: grid.itemHeight
            sourceComponent: grid.showsRows ? (cell.isOwned ? ownRow : savedRow)
                                            : (cell.isOwned ? ownCard : savedCard)
        }

        TapHandler {
            acceptedButtons: Qt.RightButton
            enabled: cell.isOwned
            onTapped: grid.sampleMenu.openFor(cell.sample)
        }

        Component {
            id: ownCard
            SampleCard {
                id: card
                thumbnailPixelSize: grid.thumbnailPixelSize
                isSelected: cell.isSelected
                focusPolicy: Qt.NoFocus
                onClicked: cell.select()

                // The tile's design goes to the card's image in C++, without JavaScript.
                TileSampleFeed {
                    tile: cell
                    image: card.loader
                }
            }
        }
        Component {
            id: savedCard
            SavedSampleCard {
                sample: cell.savedSample
                thumbnailPixelSize: grid.thumbnailPixelSize
                isSelected: cell.isSelected
                focusPolicy: Qt.NoFocus
                onClicked: cell.select()
            }
        }
        Component {
            id: ownRow
            LibraryEntryRow {
                isSelected: cell.isSelected
                onClicked: cell.select()
                LibraryListRow {
                    id: listRow
                    anchors.fill: parent

                    TileSampleFeed {
                        tile: cell
                        image: listRow.loader
                    }
                }
            }
        }
        Component {
            id: savedRow
            LibraryEntryRow {
                isSelected: cell.isSelected
                onClicked: cell.select()
                SavedSampleRow {
                    anchors.fill: parent
                    sample: cell.savedSample
                }
            }
        }
    }
}
