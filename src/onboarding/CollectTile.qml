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

    // Save or remove: the step decides.
    signal toggled()

    isSelected: isSaved
    isFavorite: false
    objectName: "collectTile-" + designID
    Accessible.name: accessibleName
    onClicked: tile.toggled()

    DiscoverArtwork {
        anchors.fill: parent
        item: tile.item
        playsMotion: true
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
                ColorAnimation { duration: 200; easing.type: Easing.OutCubic }
            }

            // "plus" and "checkmark" replace each other: the leaving one shrinks and fades as
            // the coming one grows in.
            Repeater {
                model: [{ "name": "plus", "saved": false }, { "name": "checkmark", "saved": true }]
                ShellGlyph {
                    required property var modelData
                    readonly property bool shown: modelData.saved === tile.isSaved
                    anchors.centerIn: parent
                    name: modelData.name
                    size: 12
                    weight: Font.Bold
                    color: modelData.saved ? "#ffffff" : "#f8f8f8"
                    opacity: shown ? 1 : 0
                    scale: shown ? 1 : 0.5
                    Behavior on opacity {
                        enabled: !MotionPreference.reduceMotion
                        NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
                    }
                    Behavior on scale {
                        enabled: !MotionPreference.reduceMotion
                        NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
                    }
                }
            }
        }
    ]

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
