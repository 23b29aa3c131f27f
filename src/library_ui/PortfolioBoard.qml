import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.LibraryUi

// The Portfolio tab's grid: the projects board (`showsItems` false) or the open project's
// items. Each cell is a plain button around the card the window hands in: `boardCard` gets
// title, isPrivate, itemCount, itemNoun, previewURLs and isSelected; `itemCard` gets item
// and isSelected. Without one, a plain design tile stands in. Rows of cells reused as the
// board scrolls.
ShellTileGrid {
    id: board

    required property LibraryContentModel content
    property bool showsItems: false
    property Component boardCard
    property Component itemCard
    readonly property real rowSpacing: showsItems ? 16 : 28

    tiles: showsItems ? content.projectItems : content.projects
    columns: layout.count
    cellWidth: layout.columnWidth + layout.spacing
    cellHeight: Math.round(layout.columnWidth / 1.18) + 10 + 24 + rowSpacing
    leftMargin: layout.leadingMargin
    topMargin: 24
    bottomMargin: Math.max(0, 24 - rowSpacing)
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.List

    T.ScrollBar.vertical: LibraryScrollBar {}

    LibraryGridColumns {
        id: layout
        width: board.width
    }

    tile: T.AbstractButton {
        id: cell

        required property var modelData
        readonly property bool isSelected: board.showsItems ? board.content.selectedPortfolioID === modelData.id
                                                            : board.content.selectedPortfolioProjectID === modelData.id

        objectName: "portfolioCell-" + modelData.title
        width: layout.columnWidth
        height: board.cellHeight - board.rowSpacing
        padding: 0
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: modelData.title
        onClicked: board.showsItems ? board.content.selectPortfolioItem(modelData.id)
                                    : board.content.selectPortfolioProject(modelData.id)

        contentItem: Loader {
            readonly property var cellData: cell.modelData
            sourceComponent: board.showsItems ? (board.itemCard ? board.itemCard : fallbackTile)
                                              : (board.boardCard ? board.boardCard : fallbackTile)
            onLoaded: {
                if (board.showsItems && board.itemCard) {
                    item.item = Qt.binding(() => cell.modelData)
                } else if (!board.showsItems && board.boardCard) {
                    item.title = Qt.binding(() => cell.modelData.title)
                    item.isPrivate = Qt.binding(() => cell.modelData.isPrivate)
                    item.itemCount = Qt.binding(() => cell.modelData.itemCount)
                    item.itemNoun = "item"
                    item.previewURLs = Qt.binding(() => cell.modelData.previewURLs)
                }
                item.isSelected = Qt.binding(() => cell.isSelected)
            }
        }

        Component {
            id: fallbackTile
            DesignTile {
                property bool isPrivate
                title: cell.modelData.title
                subtitle: board.showsItems ? cell.modelData.categoryName
                                           : cell.modelData.itemCount + (cell.modelData.itemCount === 1 ? " item" : " items")
                enabled: false
                StorageAsyncImage {
                    anchors.fill: parent
                    url: board.showsItems ? cell.modelData.imageURL
                                          : (cell.modelData.previewURLs.length > 0 ? cell.modelData.previewURLs[0] : "")
                    maxPixelSize: 900
                    fillMode: StorageAsyncImage.PreserveAspectCrop
                }
            }
        }
    }
}
