import QtQuick
import Vorla.UiKit

// One image of a board mosaic: a flat fill until its picture has loaded, then the picture
// filling the tile, cropped to it (so the tile needs no clip). The tile loads `url`, decoded
// to at most `maximumPixelSize` on its longer side: by default the tile's own longer side in
// pixels, so that a square picture made for the card (the storage server's rendition) covers
// the tile at its own pixels and is drawn without scaling. When that picture cannot be had
// the tile loads `originalURL` (if any), the stored picture, decoded to twice that size.
Rectangle {
    id: tile

    property string url
    property string originalURL
    // The rendition failed: the tile shows the stored picture instead.
    property bool showsOriginal: false
    property int maximumPixelSize: Math.ceil(Math.max(width, height) * Screen.devicePixelRatio)

    // The flat fill shows only until a picture covers the tile (an opaque picture cut to
    // fill it): the software renderer would otherwise weigh a hidden fill under every tile
    // of every card on each scrolled frame.
    color: picture.covers ? "transparent" : "#1e1e1e"
    onUrlChanged: showsOriginal = false

    StorageAsyncImage {
        id: picture
        readonly property bool covers: visible && phase === StorageAsyncImage.Success && opaque
        objectName: "tileImage"
        anchors.fill: parent
        visible: tile.url !== "" && !tile.showsOriginal
        url: tile.url
        maxPixelSize: tile.maximumPixelSize
        fillMode: StorageAsyncImage.PreserveAspectCrop
        // A picture that covers the tile at its own pixels is copied as it is: filtering it
        // would send every frame's copy through the renderer's scaling path. One smaller than
        // the tile (a small screenshot) is smoothed as it is enlarged.
        smooth: Math.min(sourceSize.width, sourceSize.height) < tile.maximumPixelSize
        onPhaseChanged: {
            if (phase === StorageAsyncImage.Failure && tile.originalURL !== "" && tile.originalURL !== tile.url)
                tile.showsOriginal = true
        }
    }

    Loader {
        anchors.fill: parent
        active: tile.showsOriginal
        sourceComponent: StorageAsyncImage {
            objectName: "originalImage"
            url: tile.originalURL
            maxPixelSize: 2 * tile.maximumPixelSize
            fillMode: StorageAsyncImage.PreserveAspectCrop
        }
    }
}
