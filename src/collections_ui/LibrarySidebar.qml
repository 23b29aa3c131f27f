import QtQuick
import QtQuick.Templates as T
import Vorla.Capture
import Vorla.Library
import Vorla.Sync
import Vorla.UiKit
import Vorla.CollectionsUi

// The main window's left column: the app menu with sync and search, the capture rows, the
// library places with their counts, and the user's collections (8 unless expanded) with "New
// collection" and "All collections". The selection is the window's: `bindings` (the window's
// model) is read and written. The recording row asks for `recordRequested()`; the updater
// reaches the sidebar as `updater` (canCheckForUpdates, checkForUpdates()).
Rectangle {
    id: sidebar

    property alias bindings: side.bindings
    property alias libraryStore: side.libraryStore
    property alias savedSamplesService: side.savedSamplesService
    property alias libraryService: side.libraryService
    property alias captureManager: side.captureManager
    property alias cloudSync: side.cloudSync
    property alias collectionService: side.collectionService
    property QtObject updater
    readonly property SidebarModel controller: side

    signal recordRequested()
    signal searchRequested()
    signal newCollectionRequested()

    color: "#1d1d1d"
    Accessible.role: Accessible.Pane
    Accessible.name: "Library"

    SidebarModel {
        id: side
    }
    Component.onCompleted: side.appear()

    Item {
        id: header
        width: parent.width
        height: 46

        T.AbstractButton {
            id: appMenuButton
            objectName: "appMenuButton"
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: appMenuLabel.implicitWidth
            implicitHeight: appMenuLabel.implicitHeight
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: "Vorla"
            onClicked: appMenu.popup(appMenuButton, 0, appMenuButton.height + 4)

            contentItem: Row {
                id: appMenuLabel
                spacing: 8
                Text {
                    text: "Vorla"
                    color: "#e2e2e2"
                    font: ShellFont.font(16.5, Font.Medium)
                }
                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.down"
                    size: 9
                    weight: Font.Medium
                    color: ShellPalette.mutedText
                }
            }
        }
        ShellMenu {
            id: appMenu
            objectName: "appMenu"
            ShellMenuItem {
                objectName: "menuNewScreenshot"
                text: "New Screenshot"
                enabled: side.isCaptureIdle
                onTriggered: side.startScreenshot("workspace_menu")
            }
            ShellMenuItem {
                objectName: "menuUpload"
                text: "Upload Image…"
                onTriggered: side.startUpload()
            }
            ShellMenuSeparator {}
            ShellMenuItem {
                objectName: "menuCheckForUpdates"
                text: "Check for Updates…"
                enabled: sidebar.updater ? sidebar.updater.canCheckForUpdates === true : false
                onTriggered: sidebar.updater.checkForUpdates()
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 10.5
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            ShellIconButton {
                objectName: "syncButton"
                systemImage: "arrow.triangle.2.circlepath"
                help: "Sync now"
                size: 12.5
                isEnabled: !side.isSyncing
                tooltipPlacement: ShellTooltipPlacement.BelowTrailing
                onClicked: side.syncNow()
            }
            ShellIconButton {
                objectName: "searchButton"
                systemImage: "magnifyingglass"
                help: "Search your saves"
                size: 12.5
                tooltipPlacement: ShellTooltipPlacement.BelowTrailing
                onClicked: sidebar.searchRequested()
            }
        }
    }

    Flickable {
        id: scroller
        y: header.height
        width: parent.width
        height: parent.height - y
        contentWidth: width
        contentHeight: rows.implicitHeight + 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows
            width: scroller.width

            ShellRow {
                objectName: "newScreenshotRow"
                width: parent.width
                title: "New screenshot"
                icon: "camera.viewfinder"
                titleColor: ShellPalette.bodyText
                enabled: side.isCaptureIdle
                onClicked: side.startScreenshot("sidebar")
            }
            ShellRow {
                objectName: "newRecordingRow"
                width: parent.width
                title: "New recording"
                icon: "record.circle"
                titleColor: ShellPalette.bodyText
                onClicked: sidebar.recordRequested()
            }
            ShellRow {
                objectName: "uploadRow"
                width: parent.width
                title: side.uploadRowTitle
                icon: "vorla-upload"
                titleColor: ShellPalette.bodyText
                isSelected: side.selectedRow === SidebarModel.Row.Upload
                onClicked: side.startUpload()
            }
            Item {
                width: parent.width
                height: 5.5 + 1 + 3
                Rectangle {
                    y: 5.5
                    width: parent.width
                    height: 1
                    color: ShellPalette.ruleLine
                }
            }
            ShellRow {
                objectName: "allSavesRow"
                width: parent.width
                title: "All saves"
                icon: "square.grid.2x2"
                titleColor: ShellPalette.bodyText
                isSelected: side.selectedRow === SidebarModel.Row.AllSaves
                onClicked: side.selectTab("allSaves")
                trailing: ShellCount { objectName: "allSavesCount"; value: side.allSavesCount }
            }
            ShellRow {
                objectName: "favoritesRow"
                width: parent.width
                title: "Favorites"
                icon: "star"
                titleColor: ShellPalette.bodyText
                isSelected: side.selectedRow === SidebarModel.Row.Favorites
                onClicked: side.selectItem("favorites")
                trailing: ShellCount { objectName: "favoritesCount"; value: side.favoritesCount }
            }
            ShellRow {
                objectName: "portfolioRow"
                width: parent.width
                title: "Portfolio"
                icon: "rectangle.stack"
                titleColor: ShellPalette.bodyText
                isSelected: side.selectedRow === SidebarModel.Row.Portfolio
                onClicked: side.selectTab("portfolio")
            }
            ShellRow {
                objectName: "archivedRow"
                width: parent.width
                title: "Archived"
                icon: "archivebox"
                titleColor: ShellPalette.bodyText
                isSelected: side.selectedRow === SidebarModel.Row.Archived
                onClicked: side.selectItem("archived")
                trailing: ShellCount { objectName: "archivedCount"; value: side.archivedCount }
            }

            Item { width: 1; height: 13 }
            ShellSectionLabel {
                width: parent.width
                title: "Collections"
                accessory: ShellIconButton {
                    objectName: "newCollectionButton"
                    systemImage: "plus"
                    help: "New collection"
                    size: 12
                    tooltipPlacement: ShellTooltipPlacement.BelowTrailing
                    onClicked: sidebar.newCollectionRequested()
                }
            }
            Item { width: 1; height: 2 }

            Repeater {
                model: side.visibleCollections
                ShellRow {
                    required property var modelData
                    objectName: "collectionRow-" + modelData.name
                    width: rows.width
                    title: modelData.name
                    icon: "vorla-collections"
                    thumbnailURL: modelData.coverURL
                    titleColor: ShellPalette.bodyText
                    // Read from the selection itself: the rows are not rebuilt when it changes.
                    isSelected: side.selectedRow === SidebarModel.Row.Collection
                                && side.selectedCollectionRowID === modelData.id
                    onClicked: side.selectCollection(modelData.id)
                    trailing: ShellCount { value: modelData.itemCount }
                }
            }
            ShellRow {
                objectName: "showMoreRow"
                width: parent.width
                visible: side.hasMoreRow
                title: side.showsAllCollections ? "Show less" : "Show more"
                titleColor: ShellPalette.mutedText
                onClicked: side.toggleShowsAll()
            }
            ShellRow {
                objectName: "allCollectionsRow"
                width: parent.width
                title: "All collections"
                titleColor: ShellPalette.mutedText
                isSelected: side.selectedRow === SidebarModel.Row.Collections
                onClicked: side.selectTab("collections")
            }
        }
    }
}
