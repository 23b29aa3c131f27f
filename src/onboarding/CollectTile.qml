import QtQuick
import Vorla.Core
import Vorla.Community
import Vorla.UiKit

// One starter design of the collect grid: the design tile with a round save badge ("plus" on
// a dark disc, a white "checkmark" on blue once saved). A click asks the step to save or
// remove it; the context menu opens the design's page on the website when its author has a
// username.
DesignTile {
    id: tile

    property string designID
    property discoverItem item
    property bool isSaved: false
    property string accessibleName
    property url pageURL
    // Whether a recording's preview plays (a grid: while the tile is in view).
    property bool playsMotion: true
    readonly property color savedFill: "#4587ec"
    readonly property color unsavedFill: Qt.rgba(0, 0, 0, 0.55)

    // Save or remove: the step decides.
    signal toggled()

    isSelected: isSaved
    isFavorite: false
    objectName: "collectTile-" + designID
    Accessible.name: accessibleName
    onClicked: tile.toggled()

    // The design and saved state the badge last settled. A grid may hand over a new design and
    // its state in either order, so the badge settles once both are in: a change of the same
    // design's state animates, another design shows its state at once.
    property string shownDesign
    property bool shownSaved: false

    function settleBadge() {
        const changed = shownDesign === designID && shownSaved !== isSaved
        shownDesign = designID
        shownSaved = isSaved
        if (changed && !MotionPreference.reduceMotion)
            badgeSwap.restart()
        else
            badgeSwap.complete()
    }

    onIsSavedChanged: Qt.callLater(settleBadge)
    onDesignIDChanged: Qt.callLater(settleBadge)
    Component.onCompleted: settleBadge()

    DiscoverArtwork {
        anchors.fill: parent
        item: tile.item
        playsMotion: tile.playsMotion
    }

    accessory: [
        Rectangle {
            id: badge
            objectName: "saveBadge"
            width: 30
            height: 30
            radius: 15
            color: tile.isSaved ? tile.savedFill : tile.unsavedFill

            // "plus" and "checkmark" replace each other: the leaving one shrinks and fades as
            // the coming one grows in.
            ShellGlyph {
                id: plus
                anchors.centerIn: parent
                name: "plus"
                size: 12
                weight: Font.Bold
                color: "#f8f8f8"
                opacity: tile.isSaved ? 0 : 1
                scale: tile.isSaved ? 0.5 : 1
            }
            ShellGlyph {
                id: check
                anchors.centerIn: parent
                name: "checkmark"
                size: 12
                weight: Font.Bold
                color: "#ffffff"
                opacity: tile.isSaved ? 1 : 0
                scale: tile.isSaved ? 1 : 0.5
            }
        }
    ]

    ParallelAnimation {
        id: badgeSwap
        objectName: "badgeSwap"

        readonly property Item coming: tile.isSaved ? check : plus
        readonly property Item leaving: tile.isSaved ? plus : check

        ColorAnimation {
            target: badge; property: "color"; duration: 200; easing.type: Easing.OutCubic
            from: tile.isSaved ? tile.unsavedFill : tile.savedFill
            to: tile.isSaved ? tile.savedFill : tile.unsavedFill
        }
        NumberAnimation { target: badgeSwap.coming; property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { target: badgeSwap.coming; property: "scale"; from: 0.5; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { target: badgeSwap.leaving; property: "opacity"; from: 1; to: 0; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { target: badgeSwap.leaving; property: "scale"; from: 1; to: 0.5; duration: 200; easing.type: Easing.OutCubic }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: mouse => {
            if (tile.pageURL.toString() === "")
                return
            contextMenu.active = true
            contextMenu.item.popup(tile, mouse.x, mouse.y)
        }
    }

    // Made on the first right-click: a grid has many tiles and few menus are ever opened.
    Loader {
        id: contextMenu
        active: false

        sourceComponent: ShellMenu {
            objectName: "collectTileMenu"
            parent: tile

            ShellMenuItem {
                objectName: "openDesignPage"
                text: "Open on Vorla"
                onTriggered: DesktopActions.openUrl(tile.pageURL)
            }
        }
    }
}
