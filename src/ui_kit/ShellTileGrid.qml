import QtQuick
import QtQml.Models
import Vorla.UiKit

// A grid of tiles laid out as a list of rows, so that scrolling reuses whole rows and the
// tiles in them instead of making tiles anew (a GridView of Qt 6.4 reuses none).
//
// `tiles` is an item model or a plain list; `tile` the tile's component. A tile gets the
// source's roles as required properties (`modelData` for a list) and `tileIndex`, its index
// in the source; it is placed at its column's x in a row `cellHeight` high, and a row
// reused for other items keeps its tiles and gives them the new items' roles. Cells are
// `cellWidth` wide (spacing included, as in a GridView); `columns` is as many as fit unless
// set. Margins, header, footer, the scroll bar and keys are the ListView's own; reveal a
// tile with `positionViewAtTile(index, mode)`; `tileAt(index)` is a tile on screen, if any.
//
// The rows of the first screen come with their tiles. A row made later (scrolled to, or made
// ahead of the scroll) makes its tiles one by one between frames, as each tile is a small page
// of its own: a whole row at once would hold a frame. A tile may thus come a frame or two after
// its row; `tileAt` is null until it has.
ListView {
    id: grid

    property var tiles
    property Component tile
    property real cellWidth: 100
    property real cellHeight: 100
    property int columns: Math.max(1, Math.floor((width - leftMargin - rightMargin) / cellWidth))
    readonly property int tileCount: rows.tileCount
    readonly property GridRowModel rowModel: rows
    // Whether rows made from now on make their tiles between frames: once the first screen
    // with tiles on it has been drawn (a grid whose items come later shows them whole too).
    property bool tilesBetweenFrames: false

    function positionViewAtTile(index, mode) {
        const row = rows.rowOf(index)
        if (row >= 0)
            positionViewAtIndex(row, mode)
    }

    function tileAt(index) {
        const row = itemAtIndex(rows.rowOf(index))
        return row ? row.tileAt(index - row.firstIndex) : null
    }

    // A vertical list places its content at the left margin only when it first lays out:
    // a margin that follows the width moves it here.
    onLeftMarginChanged: contentX = -leftMargin
    Component.onCompleted: contentX = -leftMargin

    Connections {
        target: grid.Window.window
        enabled: !grid.tilesBetweenFrames && grid.visible && grid.count > 0
        // Emitted on this thread with each frame, after the polish that lays the rows out.
        function onAfterAnimating() { grid.tilesBetweenFrames = true }
    }

    model: rows
    reuseItems: true
    // Tiles on whole pixels, scrolled by whole pixels: the software renderer draws a picture off
    // the pixel grid by filtering each of its pixels, on threads the frame then waits for, which
    // on a busy machine can hold a frame for tens of milliseconds.
    pixelAligned: true
    currentIndex: -1
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false

    GridRowModel {
        id: rows
        model: grid.tiles
        columns: grid.columns
    }

    delegate: Item {
        id: row

        required property int firstIndex

        function tileAt(column) {
            return column >= 0 && column < tiles.count ? tiles.objectAt(column) : null
        }

        width: grid.columns * grid.cellWidth
        height: Math.round(grid.cellHeight)

        GridRowTiles {
            id: rowTiles
            source: rows.sourceModel
            columns: grid.columns
            first: row.firstIndex
        }
        Instantiator {
            id: tiles
            model: rowTiles
            asynchronous: grid.tilesBetweenFrames
            delegate: grid.tile
            onObjectAdded: (column, tile) => {
                tile.parent = row
                tile.x = Qt.binding(() => Math.round(column * grid.cellWidth))
            }
            // A tile the row no longer holds is deleted later, when the event loop gets to it;
            // out of the row now, so that it is not drawn meanwhile with the design it had,
            // beside or under the tile that took its place. One still being made is null here.
            onObjectRemoved: (column, tile) => {
                if (tile)
                    tile.parent = null
            }
        }
    }
}
