import QtQuick
import Vorla.Core
import Vorla.UiKit

// One starter design of the collect grid: the design tile with a round save badge ("plus" on
// a dark disc, a white "checkmark" on blue once saved). A click asks the step to save or
// remove it; the context menu opens the design's page on the website when its author has a
// username.
DesignTile {
    id: tile

    property string designID
    property url imageURL
    property bool isSaved: false
    property string accessibleName
    property url pageURL

    // Save or remove: the step decides.
    signal toggled()

    isSelected: isSaved
    isFavorite: false
    objectName: "collectTile-" + designID
    Accessible.name: accessibleName
    onClicked: tile.toggled()

    StorageImageOrPlaceholder {
        anchors.fill: parent
        url: tile.imageURL
        maxPixelSize: 700
    }

    accessory: [
        Rectangle {
            objectName: "saveBadge"
            width: 30
            height: 30
            radius: 15
            color: tile.isSaved ? "#4587ec" : Qt.rgba(0, 0, 0, 0.55)
            Behavior on color {
                enabled: !MotionPreference.reduceMotion
                ColorAnimation { duration: 200 }
            }

            ShellGlyph {
                anchors.centerIn: parent
                name: tile.isSaved ? "checkmark" : "plus"
                size: 12
                weight: Font.Bold
                color: tile.isSaved ? "#ffffff" : "#f8f8f8"
            }
        }
    ]

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: mouse => {
            if (tile.pageURL.toString() !== "")
                contextMenu.popup(tile, mouse.x, mouse.y)
        }
    }

    ShellMenu {
        id: contextMenu
        objectName: "collectTileMenu"

        ShellMenuItem {
            text: "Open on Vorla"
            onTriggered: DesktopActions.openUrl(tile.pageURL)
        }
    }
}
