import QtQuick
import Vorla.UiKit

// One design image fitted, whole, into a dark rounded tile (4 in from each side); the tile is
// plain while the image loads, when it fails and when there is no image. It fills the frame
// its caller gives it.
Rectangle {
    id: root

    property url url

    color: "#1f1f1f"
    radius: 8
    clip: true

    StorageAsyncImage {
        objectName: "thumbnailImage"
        anchors.fill: parent
        anchors.margins: 4
        visible: root.url.toString() !== ""
        url: root.url
        maxPixelSize: 360
        fillMode: StorageAsyncImage.PreserveAspectFit
    }
}
