import QtQuick
import Vorla.Core
import Vorla.UiKit
import Vorla.LibraryUi

// The grid card of one of the user's own designs: its screenshot thumbnail, its name, and
// its category with its age ("Cards · 2 days ago"; either alone when the other is not known).
// The grid handles clicks (`clicked`).
DesignTile {
    id: card

    required property sample sample
    // The longest side of the screenshot thumbnail, in pixels; a grid passes its tile size.
    property int thumbnailPixelSize: 900

    title: sample.name
    // Without a list and a function to filter it: a grid sets it for every design it scrolls to.
    subtitle: {
        const category = sample.categoryName
        const age = ShellDateFormat.abbreviated(sample.createdAt)
        return category === "" ? age : age === "" ? category : category + " · " + age
    }
    isFavorite: sample.isFavorite

    // A plain frame, so that the image keeps its own corners inside the tile's.
    Item {
        anchors.fill: parent

        CloudSampleImage {
            objectName: "sampleCardImage"
            anchors.fill: parent
            sample: card.sample
            contentMode: CloudSampleImageLoader.PreserveAspectFit
            cornerRadius: 6
            showsRetry: true
            maxPixelSize: card.thumbnailPixelSize
            // The separator over the tile's well, opaque: cheaper to draw while scrolling.
            borderColor: Qt.tint(ShellPalette.tilePanelFill, ShellPalette.separator)
        }
    }
}
