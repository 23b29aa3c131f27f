import QtQuick
import Vorla.UiKit

// One image of a board mosaic: a flat fill until its picture has loaded, then the picture
// filling the tile, cropped to it (so the tile needs no clip). The tile loads `url`, a picture
// made for it (the storage server's rendition); when that cannot be had it loads
// `originalURL`, the stored picture, decoded to at most `maximumPixelSize` (0: full size).
Rectangle {
    id: tile

    property string url
    property string originalURL
    property int maximumPixelSize: 0
    // The rendition failed: the tile shows the stored picture instead.
    property bool showsOriginal: false

    color: "#1e1e1e"
    onUrlChanged: showsOriginal = false

    StorageAsyncImage {
        objectName: "tileImage"
        anchors.fill: parent
        visible: tile.url !== ""
        url: tile.showsOriginal ? tile.originalURL : tile.url
        maxPixelSize: tile.maximumPixelSize
        fillMode: StorageAsyncImage.PreserveAspectCrop
        onPhaseChanged: {
            if (phase === StorageAsyncImage.Failure && !tile.showsOriginal && tile.originalURL !== ""
                    && tile.originalURL !== tile.url)
                tile.showsOriginal = true
        }
    }
}
