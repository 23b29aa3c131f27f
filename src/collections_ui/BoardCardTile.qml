import QtQuick
import Vorla.UiKit

// One image of a board mosaic: a flat fill until the image at `url` has loaded, then the
// image filling the tile, cropped to it (so the tile needs no clip). `maximumPixelSize`
// bounds the decoded image (0: full size).
Rectangle {
    id: tile

    property string url
    property int maximumPixelSize: 0

    color: "#1e1e1e"

    StorageAsyncImage {
        anchors.fill: parent
        visible: tile.url !== ""
        url: tile.url
        maxPixelSize: tile.maximumPixelSize
        fillMode: StorageAsyncImage.PreserveAspectCrop
    }
}
