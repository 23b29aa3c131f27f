import QtQuick
import QtQuick.Controls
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

    GridView {
        id: grid
        objectName: "discoverGrid"
        anchors.fill: parent
        leftMargin: (width - root.columnWidth) / 2
        rightMargin: leftMargin - 24 // room for the gap after the last column
        cellWidth: root.tileWidth + 24
        cellHeight: root.tileWidth / 1.18 + 74
        model: controller.contentState === "grid" ? controller.tiles : null
        reuseItems: true
        ScrollBar.vertical: ScrollBar {}

        header: Column {
            width: root.columnWidth
            topPadding: 24
            spacing: 18

            Rectangle {
                width: parent.width
                height: 46
                radius: 23
                color: "#1f1f1f"
                border.width: 1
                border.color: search.focused ? Qt.rgba(0x45 / 255, 0x87 / 255, 0xec / 255, 0.55) : "#2a2a2a"

                ShellSearchField {
                    id: search
                    objectName: "discoverSearch"
                    anchors.fill: parent
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    placeholder: "Search designs, apps, and styles"
                    text: root.store ? root.store.query : ""
                    onTextChanged: if (root.store) root.store.query = text
                    Keys.onReturnPressed: controller.submitSearch()
                }
            }

            Row {
                spacing: 16

                Repeater {
                    model: [{ "title": "All designs", "motion": false }, { "title": "Motion", "motion": true }]

                    ShellButton {
                        required property var modelData
                        objectName: "filter-" + modelData.title
                        text: modelData.title
                        kind: root.store && root.store.motionOnly === modelData.motion ? ShellButtonStyle.Primary
                                                                                     : ShellButtonStyle.Secondary
                        onClicked: if (root.store) root.store.motionOnly = modelData.motion
                    }
                }

                Rectangle { width: 1; height: 18; color: "#2f2f2f"; anchors.verticalCenter: parent.verticalCenter }

                Repeater {
                    model: [{ "title": "Recommended", "sort": "recommended" }, { "title": "Latest", "sort": "latest" },
                            { "title": "Most saved", "sort": "popular" }]

                    Text {
                        required property var modelData
                        readonly property bool chosen: root.store && root.store.sort === modelData.sort
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.title
                        color: chosen ? "#f8f8f8" : "#888888"
                        font: ShellFont.font(13, chosen ? Font.Medium : Font.Normal)

                        MouseArea {
                            anchors.fill: parent
                            onClicked: if (root.store) root.store.sort = parent.modelData.sort
                        }
                    }
                }
            }

            ShellEmptyState {
                objectName: "discoverLoadError"
                visible: controller.contentState === "error"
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
                visible: controller.contentState === "empty"
                width: parent.width
                icon: "magnifyingglass"
                title: root.store && root.store.submittedQuery !== "" ? "No results for “" + root.store.submittedQuery + "”"
                                                                      : "No designs yet"
            }

            Flow {
                objectName: "discoverSkeletons"
                visible: controller.contentState === "skeletons"
                width: parent.width
                spacing: 24

                Repeater {
                    model: controller.contentState === "skeletons" ? 9 : 0

                    Rectangle {
                        width: root.tileWidth
                        height: root.tileWidth / 1.18
                        radius: 16
                        color: "#1f1f1f"
                    }
                }
            }

            Item { width: 1; height: 6 }
        }

        delegate: Item {
            id: cell

            required property int index
            required property discoverItem item
            required property string name
            required property string authorLine
            required property string initial
            required property url avatarURL
            required property bool isMotion
            required property string saveSymbol
            required property string saveTooltip

            // Any part of the tile inside the visible band of the grid.
            readonly property bool inView: y + height > grid.contentY && y < grid.contentY + grid.height

            width: grid.cellWidth
            height: grid.cellHeight
            objectName: "discoverTile-" + index

            Component.onCompleted: controller.loadMoreIfLast(index)
            GridView.onReused: controller.loadMoreIfLast(index)

            DesignTile {
                width: root.tileWidth
                title: cell.name
                subtitle: cell.authorLine
                badge: cell.isMotion ? "Motion" : ""
                onClicked: controller.open(cell.index)

                DiscoverArtwork {
                    anchors.fill: parent
                    item: cell.item
                    playsMotion: cell.inView
                }

                accessory: [
                    ShellIconButton {
                        objectName: "saveButton"
                        systemImage: cell.saveSymbol
                        help: cell.saveTooltip
                        onClicked: controller.toggleSave(cell.index)
                    }
                ]
                leading: [
                    ShellAvatar {
                        size: 24
                        url: cell.avatarURL
                        initials: cell.initial
                    }
                ]
            }
        }

        footer: Item { width: root.columnWidth; height: controller.trailingSkeletons > 0 ? 60 : 48 }
    }
}
