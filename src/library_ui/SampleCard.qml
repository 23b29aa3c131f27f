import QtQuick
import Vorla.Core
import Vorla.UiKit
import Vorla.LibraryUi

// The grid card of one of the user's own designs: its screenshot thumbnail, its name, and
// its category with its age ("Cards · 2 days ago"; either alone when the other is not known).
// The grid handles clicks (`clicked`). The design goes straight to the image, and the
// caption follows the image in C++: a grid that hands the card another design evaluates no
// binding that reads the design or its texts.
DesignTile {
    id: card

    property alias sample: image.sample
    // The image's loader, which takes the design (see TileSampleFeed).
    readonly property alias loader: image.loader
    // The longest side of the screenshot thumbnail, in pixels; a grid passes its tile size.
    property int thumbnailPixelSize: 900
    // The separator over the tile's well, opaque: cheaper to draw while scrolling.
    readonly property color frameBorderColor: Qt.tint(ShellPalette.tilePanelFill, ShellPalette.separator)

    // The thumbnail is one opaque picture on the well, with its part of the frame's border;
    // the well draws the rest of the border.
    clipsArtwork: false
    artworkBorderColor: frameBorderColor
    artworkBorderRadius: 6

    isFavorite: caption.isFavorite

    // Writes the title and the subtitle into the card's face.
    SampleCaption {
        id: caption
        image: image.loader
        face: card.face
    }

    // A plain frame, so that the image keeps its own corners inside the tile's.
    Item {
        anchors.fill: parent

        CloudSampleImage {
            id: image
            objectName: "sampleCardImage"
            anchors.fill: parent
            contentMode: CloudSampleImageLoader.PreserveAspectFit
            cornerRadius: 6
            showsRetry: true
            maxPixelSize: card.thumbnailPixelSize
            borderColor: card.frameBorderColor
            backdropColor: ShellPalette.tilePanelFill
        }
    }
}
