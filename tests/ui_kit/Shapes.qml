import QtQuick
import Vorla.UiKit

// The kit's rounded and shadowed views on the page background, for the renderer test: an
// avatar, a thumbnail, a tile, a tooltip, bare shadows with nothing above them and (once
// `dialogOpen`) a dialog.
Window {
    id: root

    property string imageUrl
    // Too large to round on the GUI thread: its picture is made on the thread pool.
    property string largeImageUrl
    property bool dialogOpen: false

    width: 640
    height: 420
    color: ShellPalette.pageBackground

    ShellAvatar { objectName: "avatar"; x: 20; y: 20; size: 40; initials: "AL"; url: root.imageUrl }

    ThumbnailStyle {
        objectName: "thumbnail"
        x: 90; y: 20
        width: 96; height: 72
        cornerRadius: 10
        StorageAsyncImage { anchors.fill: parent; url: root.imageUrl; maxPixelSize: 192 }
    }

    ThumbnailStyle {
        objectName: "largeThumbnail"
        x: 90; y: 110
        width: 96; height: 72
        cornerRadius: 10
        StorageAsyncImage { anchors.fill: parent; url: root.largeImageUrl }
    }

    DesignTile {
        objectName: "tile"
        x: 210; y: 20
        width: 200
        title: "Checkout"
        StorageAsyncImage { anchors.fill: parent; url: root.imageUrl; maxPixelSize: 400 }
    }

    Rectangle {
        x: 460; y: 20
        width: 26; height: 26; radius: 6
        color: ShellPalette.iconButtonHover

        ShellTooltip { objectName: "tooltip"; text: "Close  esc"; delay: 0; isHovered: true }
    }

    component BareShadow: ShellShadow {
        y: 300
        width: 100; height: 80
        cornerRadius: 8
        blur: 8
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    BareShadow { objectName: "fullShadow"; x: 20; offsetY: 4 }
    BareShadow { objectName: "hollowShadow"; x: 160; offsetY: 4; hollow: true }
    BareShadow { objectName: "hollowShadowMovedOut"; x: 300; offsetY: 40; hollow: true }

    ShellDialog {
        objectName: "dialog"
        width: 320
        title: "New collection"
        visible: root.dialogOpen
        Text { text: "Body"; color: ShellPalette.bodyText }
    }
}
