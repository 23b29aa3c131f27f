import QtQuick
import Vorla.UiKit

// A remote picture that fills its frame, kept to its aspect ratio and cropped (from the top
// unless `fillMode` says otherwise), on the flat placeholder grey while it loads, when it
// fails and without a URL.
Item {
    id: root

    property url url
    property int maxPixelSize: 0
    property real cornerRadius: 0
    property int fillMode: StorageAsyncImage.PreserveAspectCropTop
    readonly property alias phase: image.phase
    readonly property alias loading: image.loading

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        visible: image.phase !== StorageAsyncImage.Success
        color: ShellPalette.imagePlaceholder
    }

    StorageAsyncImage {
        id: image
        anchors.fill: parent
        url: root.url
        maxPixelSize: root.maxPixelSize
        fillMode: root.fillMode
        cornerRadius: root.cornerRadius
    }
}
