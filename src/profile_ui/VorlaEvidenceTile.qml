import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.ProfileUi

// A design cited as evidence: its still image (a video's poster) cropped to fill the tile from
// the top, on a flat fill while there is none, inside a rounded 1-pt border.
// Clicking opens the design's reference page; the name is the tooltip. Callers give the size
// (width, height), `radius` and `border`.
T.AbstractButton {
    id: tile

    // A VorlaEvidence.
    property var design
    property real radius
    property color border
    // Longest side of the decoded picture; 0: three times the tile's longer side.
    property int maxPixelSize: 0

    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    // The button's text (never drawn) is its accessible name, and a button is its accessible
    // role: the accessible object is made only once an assistive tool asks, not with each of
    // the dozens of tiles a timeline month makes while the page scrolls.
    text: tileModel.name

    onClicked: tileModel.open()

    VorlaEvidenceTileModel {
        id: tileModel
        design: tile.design
    }

    // The border: the frame in the border's colour over the page, opaque, with the picture 1 pt
    // inside it. The software renderer draws a see-through border over each tile at many times
    // the cost of an opaque shape, on every frame that scrolls the page. The picture and its
    // placeholder are the frame's own children: a timeline month makes dozens of tiles while
    // the page scrolls, and each item fewer is one fewer to make and lay out.
    contentItem: Rectangle {
        radius: tile.radius
        color: Qt.tint(ShellPalette.pageBackground, tile.border)

        StorageAsyncImage {
            anchors.fill: parent
            anchors.margins: 1
            url: tileModel.imageURL
            maxPixelSize: tile.maxPixelSize > 0 ? tile.maxPixelSize : Math.ceil(3 * Math.max(tile.width, tile.height))
            fillMode: StorageAsyncImage.PreserveAspectCropTop
            cornerRadius: Math.max(0, tile.radius - 1)

            // The flat grey while the picture loads, when it fails and without one (nothing
            // of the picture is drawn then, so it may stand over it).
            Rectangle {
                anchors.fill: parent
                radius: parent.cornerRadius
                visible: parent.phase !== StorageAsyncImage.Success
                color: ShellPalette.imagePlaceholder
            }
        }
    }

    // The hover's lift, the focus ring and the tooltip are made the first time the pointer is
    // over the tile or the keyboard focuses it: a page shows many tiles, most never pointed at,
    // and a month of the timeline makes dozens of them at once while the page scrolls.
    onHoveredChanged: if (hovered) extrasSlot.active = true
    onVisualFocusChanged: if (visualFocus) extrasSlot.active = true

    Loader {
        id: extrasSlot
        objectName: "tileExtras"
        anchors.fill: parent
        z: 1 // over the picture
        active: false
        sourceComponent: Item {
            // The hover's lift of 4 %, there only while the pointer is over the tile (a picture,
            // not a blended fill: it moves on every frame of a scroll under the pointer).
            ShellRoundedFill {
                objectName: "hoverLift"
                anchors.fill: parent
                visible: tile.hovered
                radius: tile.radius
                color: ShellPalette.white4
            }

            ShellFocusRing {
                shown: tile.visualFocus
                cornerRadius: tile.radius
            }

            ShellTooltip {
                text: tileModel.name
                isHovered: tile.hovered
            }
        }
    }
}
