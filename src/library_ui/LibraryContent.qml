import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.Library
import Vorla.Sync
import Vorla.UiKit
import Vorla.LibraryUi

// The main pane of the library window. For the library hub it shows the hub's tabs (All
// Saves with its category chips, Collections, Portfolio); for a category, a project,
// Favorites or Archived it shows the user's own designs of that item as a grid or a list.
//
// The window hands in its selection, tab, search, view mode and sort order as `bindings`
// (the object holding them, see LibraryContentModel), the navigation item as `sidebarCase`
// with its payload, and the views of later parts of the window as components:
// `collectionsView` (given searchQuery and selectedCollectionID), `boardCard` and
// `portfolioItemCard`. Failed item actions show in one alert.
Rectangle {
    id: pane

    property LibraryStore libraryStore
    property CloudSyncService cloudSync
    property SavedSamplesService savedSamplesService
    property LibraryService libraryService
    property LibraryWindowBindings bindings
    property string sidebarCase
    property string sidebarCategoryName
    property string sidebarProjectID
    property string portfolioError
    property Component collectionsView
    property Component boardCard
    property Component portfolioItemCard

    signal navigateToUpload()
    signal reloadPortfolioProjects()
    signal createCollection()
    signal createProject()

    readonly property LibraryContentModel paneModel: contentModel
    // Keyboard focus is in the designs' grid or list.
    readonly property bool isContentFocused: main.activeFocus
    // The All Saves scroll position, kept while the pane lives.
    property real allSavesScrollY: NaN

    readonly property bool showsHubHeader: contentModel.isHub
                                           && (contentModel.isAllSavesTab
                                               || (contentModel.isPortfolioTab && contentModel.selectedPortfolioProjectID !== ""))

    color: ShellPalette.background

    function focusTarget() {
        const item = main.item
        if (!item)
            return null
        return item.focusTarget !== undefined ? item.focusTarget : item
    }

    Column {
        anchors.fill: parent
        spacing: 0

        LibraryHubHeader {
            id: header
            objectName: "hubHeader"
            width: parent.width
            visible: pane.showsHubHeader
            height: visible ? implicitHeight : 0
            content: contentModel
        }

        Loader {
            id: main
            objectName: "mainContent"
            width: parent.width
            height: parent.height - header.height
            sourceComponent: contentModel.isHub ? hubContent
                             : contentModel.samples.count > 0 ? (contentModel.isListMode ? sampleList : sampleGrid)
                             : samplesEmptyState
        }
    }

    SampleContextMenu {
        id: contextMenu
        objectName: "sampleMenu"
        model: contentModel
    }

    // MARK: Own designs

    Component {
        id: sampleGrid
        LibraryItemGrid {
            objectName: "sampleGrid"
            content: contentModel
            sampleMenu: contextMenu
            isAllSaves: false
        }
    }
    Component {
        id: sampleList
        SampleList {
            objectName: "sampleList"
            content: contentModel
            sampleMenu: contextMenu
        }
    }
    Component {
        id: samplesEmptyState
        LibraryEmptySlot {
            objectName: "samplesEmptyState"
            icon: contentModel.searchText !== "" ? "magnifyingglass"
                  : pane.sidebarCase === "favorites" ? "star"
                  : pane.sidebarCase === "archived" ? "archivebox" : "eyedropper.halffull"
            title: contentModel.searchText !== "" ? "No Results"
                   : pane.sidebarCase === "favorites" ? "No Favorites"
                   : pane.sidebarCase === "archived" ? "Nothing Archived" : "No Uploads Yet"
            message: contentModel.searchText !== "" ? "Try a different search term"
                     : pane.sidebarCase === "favorites" ? "Star uploads to see them here"
                     : pane.sidebarCase === "archived" ? "Archived uploads will appear here"
                     : contentModel.noUploadsMessage
            messageWidth: 10000
        }
    }

    // MARK: The hub

    Component {
        id: hubContent
        Loader {
            readonly property Item focusTarget: item && item.focusTarget !== undefined ? item.focusTarget : item
            sourceComponent: contentModel.isCollectionsTab ? collectionsTab
                             : contentModel.isPortfolioTab ? (contentModel.selectedPortfolioProjectID === "" ? projectsBoard : projectItems)
                             : allSavesTab
        }
    }

    Component {
        id: allSavesTab
        Item {
            readonly property Item focusTarget: section.item && section.item.focusTarget ? section.item.focusTarget : null
            readonly property bool firstLoadRuns: pane.libraryStore !== null && !pane.libraryStore.hasCompletedInitialLoad
                                                  && pane.libraryStore.isLoading
            readonly property bool firstLoadFailed: pane.libraryStore !== null && pane.libraryStore.hasError
                                                    && !pane.libraryStore.hasCompletedInitialLoad
            Loader {
                id: section
                anchors.fill: parent
                sourceComponent: parent.firstLoadRuns ? libraryLoading : parent.firstLoadFailed ? libraryLoadError : allSavesSection
            }
        }
    }
    Component {
        id: libraryLoading
        LibraryProgress {
            objectName: "libraryLoading"
            label: "Loading your cloud library…"
        }
    }
    Component {
        id: libraryLoadError
        Item {
            LibraryLoadError {
                objectName: "libraryLoadError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                message: pane.libraryStore ? pane.libraryStore.error : ""
                onRetry: contentModel.retryLibraryLoad()
            }
        }
    }
    Component {
        id: allSavesSection
        AllSavesSection {
            objectName: "allSavesSection"
            content: contentModel
            savedSamplesService: pane.savedSamplesService
            sampleMenu: contextMenu
            onNavigateToUpload: pane.navigateToUpload()
            initialScrollY: pane.allSavesScrollY
            onScrolled: y => pane.allSavesScrollY = y
        }
    }

    Component {
        id: collectionsTab
        Loader {
            objectName: "collectionsTab"
            sourceComponent: pane.collectionsView
            onLoaded: {
                item.searchQuery = Qt.binding(() => contentModel.searchText)
                item.selectedCollectionID = Qt.binding(() => contentModel.selectedCollectionID)
                if (item.selectedCollectionIDChanged)
                    item.selectedCollectionIDChanged.connect(() => contentModel.selectedCollectionID = item.selectedCollectionID)
                if (item.createCollection)
                    item.createCollection.connect(pane.createCollection)
            }
        }
    }

    Component {
        id: projectsBoard
        Loader {
            sourceComponent: pane.portfolioError !== "" ? portfolioLoadError
                             : contentModel.isLoadingPortfolio ? portfolioLoading
                             : contentModel.projects.length > 0 ? projectsGrid : noProjects
        }
    }
    Component {
        id: portfolioLoadError
        Item {
            LibraryLoadError {
                objectName: "portfolioLoadError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                message: pane.portfolioError
                onRetry: pane.reloadPortfolioProjects()
            }
        }
    }
    Component {
        id: portfolioLoading
        LibraryProgress { objectName: "portfolioLoading" }
    }
    Component {
        id: projectsGrid
        PortfolioBoard {
            objectName: "projectsBoard"
            content: contentModel
            boardCard: pane.boardCard
        }
    }
    Component {
        id: noProjects
        LibraryEmptySlot {
            objectName: "noProjectsEmptyState"
            icon: "sparkles"
            title: "No projects yet"
            message: "Group your design work into portfolio projects."
            messageWidth: 300
            actionTitle: "Upload"
            onAction: pane.navigateToUpload()
        }
    }
    Component {
        id: projectItems
        Loader {
            sourceComponent: contentModel.projectItems.length > 0 ? itemsGrid : noProjectItems
        }
    }
    Component {
        id: itemsGrid
        PortfolioBoard {
            objectName: "projectItems"
            content: contentModel
            showsItems: true
            itemCard: pane.portfolioItemCard
        }
    }
    Component {
        id: noProjectItems
        LibraryEmptySlot {
            objectName: "noProjectItemsEmptyState"
            icon: "briefcase"
            title: "No items in this project"
            message: "Upload your work to start this project."
            messageWidth: 300
        }
    }

    // MARK: Failed actions

    ShellDialog {
        id: actionAlert
        objectName: "actionErrorAlert"
        title: "Couldn’t save your change"
        width: 400

        Text {
            objectName: "actionErrorMessage"
            width: parent.width
            textFormat: Text.PlainText
            text: contentModel.hasActionError ? contentModel.actionError : "Please try again."
            color: ShellPalette.bodyText
            font: ShellFont.font(13)
            wrapMode: Text.Wrap
        }
        trailing: ShellButton {
            objectName: "actionErrorOK"
            text: "OK"
            kind: ShellButtonStyle.Primary
            onClicked: contentModel.clearActionError()
        }
        onDismissed: contentModel.clearActionError()
    }
    Connections {
        target: contentModel
        function onActionErrorChanged() {
            if (contentModel.hasActionError)
                actionAlert.open()
            else
                actionAlert.close()
        }
    }

    // Declared last, so that it goes last: the pane's objects are deleted in the order they are
    // declared, and the views above follow this model's lists. Deleted first, it emptied them
    // under views still making a row between frames, which warned as they went.
    LibraryContentModel {
        id: contentModel
        objectName: "libraryContentModel"
        libraryStore: pane.libraryStore
        savedSamplesService: pane.savedSamplesService
        cloudSync: pane.cloudSync
        bindings: pane.bindings
        sidebarCase: pane.sidebarCase
        sidebarCategoryName: pane.sidebarCategoryName
        sidebarProjectID: pane.sidebarProjectID
        onContentFocusRequested: {
            const target = pane.focusTarget()
            if (target)
                target.forceActiveFocus()
        }
    }
}
