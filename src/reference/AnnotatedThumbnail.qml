import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The picture of a card on the annotations page: a 4:3 tile holding the design's image, fitted
// and inset 18, with its numbered pins; the placeholder symbol until the image is there. The
// whole tile opens the design while it is available. `pins` holds {number, x, y} maps.
T.AbstractButton {
    id: tile

    property url imageURL
    property var pins: []
    property bool available: false
    // Pin items: as many as the most pins the tile has shown (a Repeater given another count
    // makes every item anew); those it does not need are hidden.
    property int pinSlots: 0
    onPinsChanged: pinSlots = Math.max(pinSlots, pins.length)

    signal open()

    implicitHeight: Math.round(width * 3 / 4)
    padding: 18
    enabled: available
    hoverEnabled: true
    Accessible.role: Accessible.Button
    onClicked: tile.open()

    // Drawn once into a picture of its own and redrawn only when something in it changes: the
    // rounded tile, the picture's shadow, the picture and the pins cost the software renderer
    // many times a plain picture when they are drawn anew on every scrolled frame. Until the
    // picture shows (and while its rounded picture is made on the thread pool) the tile is
    // drawn as it is, and the layer is made with the picture once it is there: a tile the page
    // reuses for another design would otherwise draw its layer again for the placeholder, in
    // the frame its row takes the other designs, only to draw it once more for the picture.
    layer.enabled: frame.shown && !image.renderingInBackground

    // The page's white lift mixed over the page's own colour, opaque: the software renderer
    // fills a see-through tile at many times the cost of an opaque one on every scrolled frame.
    background: Rectangle {
        radius: 20
        color: Qt.tint(ShellPalette.pageBackground, Qt.rgba(1, 1, 1, tile.hovered ? 0.06 : 0.04))

        // On the tile's edge rather than around it: the tile's picture holds nothing outside it.
        ShellFocusRing {
            objectName: "pictureFocusRing"
            anchors.margins: 0
            cornerRadius: 17
            shown: tile.visualFocus
        }
    }

    contentItem: Item {
        id: frame

        // The image's fitted rectangle inside the frame.
        readonly property size source: image.sourceSize
        readonly property real scale: source.width > 0 && source.height > 0
                                      ? Math.min(width / source.width, height / source.height) : 0
        readonly property bool shown: image.phase === StorageAsyncImage.Success && scale > 0

        ShellGlyph {
            visible: !frame.shown
            anchors.centerIn: parent
            name: "mappin.and.ellipse"
            size: 20
            weight: Font.Light
            color: "#888888"
        }

        // On whole pixels: drawn off the pixel grid (as it is until its layer is made), the
        // picture and its shadow would be filtered pixel by pixel on every frame.
        Item {
            id: fitted
            width: frame.shown ? Math.round(frame.source.width * frame.scale) : frame.width
            height: frame.shown ? Math.round(frame.source.height * frame.scale) : frame.height
            x: Math.round((frame.width - width) / 2)
            y: Math.round((frame.height - height) / 2)
            opacity: frame.shown ? 1 : 0

            ShellShadow {
                anchors.fill: parent
                cornerRadius: 8
                blur: 12
                offsetY: 6
                color: Qt.rgba(0, 0, 0, 0.25)
                hollow: true // the picture covers it
            }
            StorageAsyncImage {
                id: image
                objectName: "annotationPicture"
                anchors.fill: parent
                url: tile.imageURL
                maxPixelSize: 900
                fillMode: StorageAsyncImage.Stretch
                cornerRadius: 8
            }
            // By count, so that a tile the page reuses for another design keeps its pins and
            // only moves them (it shows none until its picture does).
            Repeater {
                model: Math.max(tile.pinSlots, tile.pins.length)
                delegate: Item {
                    required property int index
                    readonly property var pin: tile.pins[index] ?? ({number: 0, x: 0, y: 0})
                    visible: index < tile.pins.length
                    width: 20
                    height: 20
                    x: Math.min(fitted.width - 10, Math.max(10, fitted.width * pin.x)) - 10
                    y: Math.min(fitted.height - 10, Math.max(10, fitted.height * pin.y)) - 10
                    ShellShadow {
                        anchors.fill: parent
                        cornerRadius: 10
                        blur: 4
                        offsetY: 2
                        color: Qt.rgba(0, 0, 0, 0.3)
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: "#4587ec"
                        border.width: 2
                        border.color: "white"
                        Text {
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: pin.number
                            color: "white"
                            font: ShellFont.font(10, Font.DemiBold)
                        }
                    }
                }
            }
        }
    }
}
