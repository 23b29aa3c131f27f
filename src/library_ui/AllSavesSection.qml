import QtQuick
import Vorla.Library
import Vorla.UiKit
import Vorla.LibraryUi

// The body of the All Saves tab: the banner while the saves failed to refresh, then the
// merged grid or list, the saves' loading state, "Nothing saved yet", or the placeholder of
// a search (or a category) without results.
Item {
    id: section

    required property LibraryContentModel content
    property SavedSamplesService savedSamplesService
    required property SampleContextMenu sampleMenu
    // Where the grid starts (NaN: at the top); `scrolled` reports where it is.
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
        visible: section.savedSamplesService !== null && section.savedSamplesService.hasError
        height: visible ? implicitHeight : 0
        error: section.savedSamplesService ? section.savedSamplesService.error : ""
        onRetry: section.content.retrySavedSamples()
    }

    Loader {
        id: body
        y: banner.height
        width: parent.width
        height: parent.height - banner.height
        sourceComponent: section.hasEntries ? grid
                         : !section.isPlainEmpty ? noResults
                         : section.savedSamplesService && section.savedSamplesService.isLoading ? loadingSaves
                         : nothingSaved
    }

    Component {
        id: grid
        LibraryItemGrid {
            objectName: "allSavesGrid"
            readonly property bool isGrid: true
            property string shownCategory: section.content.normalizedCategoryFilter
            content: section.content
            sampleMenu: section.sampleMenu
            isAllSaves: true
            Component.onCompleted: {
                if (!isNaN(section.initialScrollY))
                    contentY = section.initialScrollY
            }
            onContentYChanged: section.scrolled(contentY)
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
            onAction: section.navigateToUpload()
        }
    }
    Component {
        id: noResults
        LibraryEmptySlot {
            objectName: "noSearchResults"
            icon: "magnifyingglass"
            title: section.content.searchText !== "" ? "No Results for “" + section.content.searchText + "”" : "No Results"
            message: "Check the spelling or try a new search."
        }
    }
}
