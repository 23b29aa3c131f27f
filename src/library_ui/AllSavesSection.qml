import QtQuick
import Vorla.Library
import Vorla.UiKit
import Vorla.LibraryUi

// The body of the All Saves tab: the banner while the saves failed to refresh, then the
// merged grid or list, the saves' loading state, "Nothing saved yet", or the placeholder of
// a search (or a category) without results.
Item {
    id: savesSection

    required property LibraryContentModel content
    property SavedSamplesService savedSamplesService
    required property SampleContextMenu sampleMenu
    // Where the grid starts (NaN: at the top); `scrolled` reports where it was as it goes.
    property real initialScrollY: NaN
    readonly property Item focusTarget: body.item && body.item.isGrid ? body.item : null

    signal navigateToUpload()
    signal scrolled(real y)

    readonly property bool hasEntries: content.entries.count > 0
    readonly property bool isPlainEmpty: content.searchText.trim() === "" && content.normalizedCategoryFilter === ""

    SavesRefreshBanner {
        id: banner
        objectName: "savesRefreshBanner"
        width: parent.width
        visible: savesSection.savedSamplesService !== null && savesSection.savedSamplesService.hasError
        height: visible ? implicitHeight : 0
        error: savesSection.savedSamplesService ? savesSection.savedSamplesService.error : ""
        onRetry: savesSection.content.retrySavedSamples()
    }

    Loader {
        id: body
        y: banner.height
        width: parent.width
        height: parent.height - banner.height
        sourceComponent: savesSection.hasEntries ? grid
                         : !savesSection.isPlainEmpty ? noResults
                         : savesSection.savedSamplesService && savesSection.savedSamplesService.isLoading ? loadingSaves
                         : nothingSaved
    }

    Component {
        id: grid
        LibraryItemGrid {
            objectName: "allSavesGrid"
            readonly property bool isGrid: true
            property string shownCategory: savesSection.content.normalizedCategoryFilter
            content: savesSection.content
            sampleMenu: savesSection.sampleMenu
            isAllSaves: true
            Component.onCompleted: {
                if (!isNaN(savesSection.initialScrollY))
                    contentY = savesSection.initialScrollY
            }
            // Told once, as the grid goes: a report on every move called into JavaScript on
            // each frame of a scroll and left garbage the engine then collected mid-scroll.
            Component.onDestruction: savesSection.scrolled(contentY)
            // Another chip: back to the top. A search keeps the position.
            onShownCategoryChanged: positionViewAtBeginning()
        }
    }
    Component {
        id: loadingSaves
        LibraryProgress {
            objectName: "loadingSaves"
            label: "Loading saved references…"
        }
    }
    Component {
        id: nothingSaved
        LibraryEmptySlot {
            objectName: "allSavesEmptyState"
            icon: "bookmark"
            title: "Nothing saved yet"
            message: "Your uploads and saves from others land here."
            messageWidth: 280
            actionTitle: "Upload inspiration"
            onAction: savesSection.navigateToUpload()
        }
    }
    Component {
        id: noResults
        LibraryEmptySlot {
            objectName: "noSearchResults"
            icon: "magnifyingglass"
            title: savesSection.content.searchText !== "" ? "No Results for “" + savesSection.content.searchText + "”" : "No Results"
            message: "Check the spelling or try a new search."
        }
    }
}
