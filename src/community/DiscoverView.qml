import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.Community

// Designs other members published: the search field, the filter between all designs and motion
// designs, the three orders, and a grid of tiles that asks for the next page at its last tile.
Rectangle {
    id: root

    property alias store: controller.store
    property alias savedSamplesService: controller.savedSamplesService
    readonly property alias controller: controller
    readonly property real columnWidth: Math.min(1400, width) - 64
    readonly property int columns: Math.max(1, Math.floor((columnWidth + 24) / (250 + 24)))
    readonly property real tileWidth: (columnWidth - (columns - 1) * 24) / columns

    color: "#181818"
    objectName: "DiscoverView"

    DiscoverPageController {
        id: controller
    }

    Component.onCompleted: controller.shown()

    // Rows of tiles that scrolling reuses, tiles and all.
    ShellTileGrid {
        id: grid
        objectName: "discoverGrid"
        anchors.fill: parent
        leftMargin: (width - root.columnWidth) / 2
        rightMargin: leftMargin - 24 // room for the gap after the last column
        cellWidth: root.tileWidth + 24
        cellHeight: Math.round(root.tileWidth / 1.18) + 34 + 28 // frame, caption, row gap
        columns: root.columns
        tiles: controller.contentState === DiscoverPageController.ContentState.Grid ? controller.tiles : null
        ScrollBar.vertical: ScrollBar {}

        header: Column {
            width: root.columnWidth
            topPadding: 24
            bottomPadding: controller.contentState === DiscoverPageController.ContentState.Grid ? 18 : 0 // the gap above the tiles
            spacing: 18

            Rectangle {
                objectName: "discoverSearchBar"
                width: parent.width
                height: 46
                radius: 23
                color: "#1f1f1f"
                border.width: 1
                border.color: search.activeFocus ? Qt.rgba(0x45 / 255, 0x87 / 255, 0xec / 255, 0.55) : "#2a2a2a"

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    spacing: 10

                    ShellGlyph {
                        name: "magnifyingglass"
                        size: 14
                        color: "#888888"
                    }

                    ShellTextField {
                        id: search
                        objectName: "discoverSearch"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        placeholderText: "Search designs, apps, and styles"
                        font: ShellFont.font(14)
                        color: "#d8d8d8"
                        text: root.store ? root.store.query : ""
                        onTextEdited: if (root.store) root.store.query = text
                        Keys.onReturnPressed: controller.submitSearch()
                        Keys.onEnterPressed: controller.submitSearch()
                    }

                    T.AbstractButton {
                        id: clearButton
                        objectName: "clearSearchButton"
                        visible: root.store !== null && root.store.query !== ""
                        implicitWidth: 22
                        implicitHeight: 22
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: "Clear search"
                        onClicked: controller.clearSearch()

                        contentItem: ShellGlyph {
                            name: "xmark.circle.fill"
                            size: 14
                            color: "#888888"
                        }

                        background: Item {
                            ShellFocusRing {
                                shown: clearButton.visualFocus
                                cornerRadius: 11
                            }
                        }
                    }
                }
            }

            // The filter row and its 6 of extra space before the content.
            Item {
                width: parent.width
                height: filterBar.implicitHeight + 6

                DiscoverFilterBar {
                    id: filterBar
                    store: root.store
                }
            }

            ShellEmptyState {
                objectName: "discoverLoadError"
                visible: controller.contentState === DiscoverPageController.ContentState.Error
                width: parent.width
                icon: "wifi.exclamationmark"
                title: "Discover couldn’t load"
                message: root.store ? root.store.loadError : ""
                actions: [
                    ShellButton {
                        text: "Try again"
                        kind: ShellButtonStyle.Secondary
                        onClicked: controller.retry()
                    }
                ]
            }

            ShellEmptyState {
                objectName: "discoverNoResults"
                visible: controller.contentState === DiscoverPageController.ContentState.Empty
                width: parent.width
                icon: "magnifyingglass"
                title: root.store && root.store.submittedQuery !== "" ? "No results for “" + root.store.submittedQuery + "”"
                                                                      : "No designs yet"
            }

            Grid {
                objectName: "discoverSkeletons"
                visible: controller.contentState === DiscoverPageController.ContentState.Skeletons
                columns: root.columns
                columnSpacing: 24
                rowSpacing: 28

                Repeater {
                    model: controller.contentState === DiscoverPageController.ContentState.Skeletons ? 9 : 0

                    DiscoverTileSkeleton {
                        width: root.tileWidth
                    }
                }
            }
        }

        tile: Item {
            id: cell

            required property int tileIndex
            required property discoverItem item
            required property string authorLine
            required property string initial
            required property string saveSymbol
            required property string saveTooltip
            required property string saveLabel

            // Any part of the tile inside the visible band of the grid (a tile fills its row's
            // height, and the row is its parent).
            readonly property real rowY: parent ? parent.y : -height
            readonly property bool inView: rowY + height > grid.contentY && rowY < grid.contentY + grid.height

            width: grid.cellWidth
            height: grid.cellHeight
            objectName: "discoverTile-" + tileIndex

            // The last tile asks for the next page, whether made for it or handed it.
            Component.onCompleted: controller.loadMoreIfLast(tileIndex)
            onTileIndexChanged: controller.loadMoreIfLast(tileIndex)

            DiscoverTile {
                width: root.tileWidth
                item: cell.item
                authorLine: cell.authorLine
                initial: cell.initial
                saveSymbol: cell.saveSymbol
                saveTooltip: cell.saveTooltip
                saveLabel: cell.saveLabel
                playsMotion: cell.inView
                onClicked: controller.open(cell.tileIndex)
                onSave: controller.toggleSave(cell.tileIndex)
            }
        }

        // While a further page loads, three placeholders follow the grid.
        footer: Column {
            width: root.columnWidth
            bottomPadding: 48

            Row {
                objectName: "trailingSkeletons"
                visible: controller.trailingSkeletons > 0
                spacing: 24

                Repeater {
                    model: controller.trailingSkeletons

                    DiscoverTileSkeleton {
                        width: root.tileWidth
                    }
                }
            }
        }
    }
}
