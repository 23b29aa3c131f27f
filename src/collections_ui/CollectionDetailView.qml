import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.Account
import Vorla.Capture
import Vorla.Library
import Vorla.LibraryUi
import Vorla.UiKit
import Vorla.CollectionsUi

// The page of one collection: the header (name, description, the count, visibility and last
// update, and for the owner "Copy link" and "Edit"), the notice about designs this account can
// no longer see, and the designs' grid, four placeholder tiles while loading, the load's
// failure, the search's "No Results", or the empty state with the owner's shortcuts. A click
// opens a design's reference page; the owner removes a design through its context menu. F5
// and Ctrl+R reload.
Rectangle {
    id: page

    property alias collection: detail.collection
    property alias searchQuery: detail.searchQuery
    property alias collectionService: detail.collectionService
    property alias authManager: detail.authManager
    property alias captureManager: detail.captureManager
    property alias alerts: detail.alerts
    readonly property CollectionDetailModel controller: detail

    color: ShellPalette.background

    CollectionDetailModel {
        id: detail
    }
    Component.onCompleted: detail.appear()

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        onActivated: detail.load()
    }

    // Tiles of 220 to 380, 24 apart, inside the page's 32-pt sides.
    QtObject {
        id: layout
        readonly property real available: Math.max(0, page.width - 64)
        readonly property int count: Math.max(1, Math.floor((available + 24) / (220 + 24)))
        readonly property real tileWidth: Math.min(380, (available - 24 * (count - 1)) / count)
        readonly property real tileHeight: Math.round(tileWidth / 1.18) + 44
    }

    // The designs in rows of tiles reused as the page scrolls, under the header, the notice and
    // whatever stands in for the designs while there are none to show.
    ShellTileGrid {
        id: scroller
        objectName: "collectionDesigns"
        anchors.fill: parent
        leftMargin: 32
        rightMargin: 32
        topMargin: 28
        bottomMargin: 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        columns: layout.count
        cellWidth: layout.tileWidth + 24
        cellHeight: layout.tileHeight + 28
        tiles: detail.state === CollectionDetailModel.State.Filled ? detail.samples : []
        T.ScrollBar.vertical: T.ScrollBar {
            policy: T.ScrollBar.AsNeeded
            contentItem: Rectangle {
                implicitWidth: 6
                radius: 3
                color: ShellPalette.white12
            }
        }

        header: Column {
            width: scroller.width - 64
            spacing: 28
            bottomPadding: detail.state === CollectionDetailModel.State.Filled ? 28 : 0

            RowLayout {
                objectName: "collectionHeader"
                width: parent.width
                spacing: 16

                Column {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignBottom
                    spacing: 6

                    Text {
                        objectName: "collectionName"
                        width: parent.width
                        textFormat: Text.PlainText
                        text: detail.name
                        color: ShellPalette.titleText
                        font: ShellFont.font(22, Font.DemiBold)
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "collectionDescription"
                        width: parent.width
                        visible: detail.collectionDescription !== ""
                        textFormat: Text.PlainText
                        text: detail.collectionDescription
                        color: ShellPalette.bodyText
                        font: ShellFont.font(13)
                        wrapMode: Text.Wrap
                    }
                    Row {
                        spacing: 6

                        ShellGlyph {
                            anchors.verticalCenter: parent.verticalCenter
                            name: detail.isPublic ? "globe" : "lock"
                            size: 11
                            color: ShellPalette.mutedText
                        }
                        Text {
                            objectName: "metaText"
                            textFormat: Text.PlainText
                            text: detail.metaText
                            color: ShellPalette.mutedText
                            font: ShellFont.font(12.5)
                        }
                    }
                }
                Row {
                    Layout.alignment: Qt.AlignBottom
                    Layout.leftMargin: 12
                    visible: detail.isOwnCollection
                    spacing: 8

                    ShellButton {
                        objectName: "copyLinkButton"
                        visible: detail.shareURL !== ""
                        text: detail.copiedLink ? "Copied" : "Copy link"
                        systemImage: detail.copiedLink ? "checkmark" : "link"
                        onClicked: detail.copyLink()
                    }
                    ShellButton {
                        objectName: "editButton"
                        text: "Edit"
                        systemImage: "pencil"
                        onClicked: editSheetHost.active = true
                    }
                }
            }

            Row {
                objectName: "unavailableNotice"
                visible: detail.unavailableText !== ""
                spacing: 6

                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "lock"
                    size: 12
                    color: ShellPalette.secondaryText
                }
                Text {
                    textFormat: Text.PlainText
                    text: detail.unavailableText
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(12)
                }
            }

            Loader {
                objectName: "collectionContent"
                width: parent.width
                visible: detail.state !== CollectionDetailModel.State.Filled
                sourceComponent: detail.state === CollectionDetailModel.State.Failed ? failed
                                 : detail.state === CollectionDetailModel.State.Loading ? placeholders
                                 : detail.state === CollectionDetailModel.State.NoResults ? noResults
                                 : detail.state === CollectionDetailModel.State.Filled ? null : empty
            }
        }

        // The card is the tile's button: a card inside a button of its own took the click and
        // the design never opened. The menu's handler is beside it rather than in it: inside a
        // button, a right click clicks the button too.
        tile: Item {
            id: tile

            required property var modelData

            objectName: "designTile-" + modelData.name
            width: layout.tileWidth
            height: layout.tileHeight

            SampleCard {
                anchors.fill: parent
                sample: tile.modelData
                isSelected: false
                thumbnailPixelSize: Math.min(900, Math.ceil(2 * layout.tileWidth))
                onClicked: detail.open(tile.modelData.id)
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                enabled: detail.isOwnCollection
                onTapped: menu.popup()
            }
            ShellMenu {
                id: menu
                ShellMenuItem {
                    objectName: "removeItem"
                    text: "Remove from collection"
                    systemImage: "minus.circle"
                    isDestructive: true
                    onTriggered: detail.remove(tile.modelData.id)
                }
            }
        }
    }

    Component {
        id: failed
        Item {
            implicitHeight: loadError.implicitHeight + 40
            LibraryLoadError {
                id: loadError
                objectName: "collectionLoadError"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 20
                width: Math.min(parent.width, 420)
                message: detail.loadError
                onRetry: detail.load()
            }
        }
    }

    Component {
        id: placeholders
        Flow {
            objectName: "collectionPlaceholders"
            spacing: 24
            Repeater {
                model: 4
                Rectangle {
                    width: layout.tileWidth
                    height: Math.round(layout.tileWidth / 1.18)
                    radius: 16
                    color: "#1f1f1f"
                }
            }
        }
    }

    Component {
        id: noResults
        LibraryEmptySlot {
            objectName: "noSearchResults"
            icon: "magnifyingglass"
            title: "No Results for “" + detail.searchQuery + "”"
            message: "Check the spelling or try a new search."
        }
    }

    Component {
        id: empty
        Column {
            objectName: "collectionEmptyState"
            topPadding: 72
            spacing: 0

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 48
                height: 48
                radius: 14
                color: ShellPalette.white5

                ShellGlyph {
                    anchors.centerIn: parent
                    name: "photo.on.rectangle.angled"
                    size: 20
                    weight: Font.Light
                    color: ShellPalette.mutedText
                }
            }
            Item { width: 1; height: 16 }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: "Nothing in " + detail.name + " yet"
                color: ShellPalette.titleText
                font: ShellFont.font(15, Font.DemiBold)
            }
            Item { width: 1; height: 5 }
            Text {
                objectName: "emptyMessage"
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: detail.isOwnCollection ? "Upload a screenshot, or save designs from Discover into it."
                                             : "Designs added to this collection will show up here."
                color: ShellPalette.mutedText
                font: ShellFont.font(13)
            }
            Item { width: 1; height: 20; visible: detail.isOwnCollection }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: detail.isOwnCollection
                spacing: 8

                ShellButton {
                    objectName: "uploadButton"
                    kind: ShellButtonStyle.Primary
                    text: "Upload to " + detail.name
                    systemImage: "plus"
                    onClicked: detail.uploadIntoCollection()
                }
                ShellButton {
                    objectName: "discoverButton"
                    text: "Browse Discover"
                    systemImage: "safari"
                    onClicked: detail.browseDiscover()
                }
            }
        }
    }

    // The edit sheet, made afresh each time from the collection as shown.
    Loader {
        id: editSheetHost
        active: false
        sourceComponent: Item {
            CollectionEditSheet {
                objectName: "collectionEditSheet"
                collection: detail.collection
                collectionService: detail.collectionService
                onSaved: edited => detail.collectionEdited(edited)
                Component.onCompleted: open()
                onDismissed: Qt.callLater(() => editSheetHost.active = false)
            }
        }
    }
}
