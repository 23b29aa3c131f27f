import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.UiKit
import Vorla.LibraryUi

// The screenshot of one of the user's own designs in a rounded thumbnail frame: a spinner
// while it loads, the "photo" symbol for a design without a screenshot, and after a failure
// a Retry control (`showsRetry`) or a dimmed "photo" symbol. `maxPixelSize` 0 loads the full
// screenshot, any other value a thumbnail that size. The design goes to the loader as it is,
// without JavaScript in between (`loader` is there for what else follows the design).
Item {
    id: root

    property alias sample: loader.sample
    readonly property alias loader: loader
    property int contentMode: CloudSampleImageLoader.PreserveAspectFit
    property real cornerRadius: 6
    property bool showsRetry: true
    property int maxPixelSize: 0
    // The frame's border colour (see ThumbnailStyle.borderColor).
    property color borderColor: ShellPalette.separator
    // The colour under the frame. An opaque one has the loaded thumbnail drawn as one opaque
    // picture on it, with the border baked in where it crosses the picture, and the frame
    // draws no clip and no border of its own once it shows: the item under it draws the rest
    // of the border (a design tile's well, see DesignTile.artworkBorderColor).
    property color backdropColor: "transparent"
    readonly property bool isOpaque: backdropColor.a === 1
    readonly property alias phase: loader.phase
    // The loaded picture's size in pixels; empty until it is loaded.
    readonly property alias sourceSize: loader.sourceSize

    // The phases, named once: a binding that names the loader's type looks the type up (and
    // makes a JavaScript object for it) each time it runs, twice for every design a grid
    // hands this image. Aliases, unlike properties declared here, keep no copy of their own.
    QtObject {
        id: phases
        readonly property int waiting: CloudSampleImageLoader.Waiting
        readonly property int noScreenshot: CloudSampleImageLoader.NoScreenshot
        readonly property int loaded: CloudSampleImageLoader.Loaded
        readonly property int failed: CloudSampleImageLoader.Failed
    }

    ThumbnailStyle {
        anchors.fill: parent
        cornerRadius: root.cornerRadius
        borderColor: root.borderColor
        // Until the picture shows, the placeholder covers the well: the frame draws the border.
        framed: !root.isOpaque || loader.phase !== phases.loaded

        CloudSampleImageLoader {
            id: loader
            objectName: "cloudSampleImageLoader"
            anchors.fill: parent
            maxPixelSize: root.maxPixelSize
            fillMode: root.contentMode
            backdropColor: root.backdropColor
            borderColor: root.borderColor
            borderWidth: root.isOpaque ? 0.5 : 0
        }

        Rectangle {
            anchors.fill: parent
            visible: loader.phase !== phases.loaded
            color: ShellPalette.raisedSurface
        }
    }

    ShellProgressIndicator {
        anchors.centerIn: parent
        visible: loader.phase === phases.waiting
        size: 16
    }

    ShellGlyph {
        anchors.centerIn: parent
        visible: loader.phase === phases.noScreenshot
        name: "photo"
        size: 16
        weight: Font.Medium
        color: ShellPalette.tertiaryText
    }

    ShellGlyph {
        anchors.centerIn: parent
        visible: loader.phase === phases.failed && !root.showsRetry
        name: "photo"
        size: 15
        color: ShellPalette.mutedText
        opacity: 0.7
    }

    T.AbstractButton {
        id: retryButton
        objectName: "retryButton"
        anchors.centerIn: parent
        visible: loader.phase === phases.failed && root.showsRetry
        padding: 4
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: "Retry"
        onClicked: loader.retry()

        contentItem: Column {
            spacing: 6

            ShellGlyph {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "arrow.clockwise"
                size: 14
                weight: Font.Medium
                color: ShellPalette.secondaryText
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Retry"
                color: ShellPalette.secondaryText
                font: ShellFont.font(11, Font.Medium)
            }
        }

        background: ShellFocusRing {
            shown: retryButton.visualFocus
            cornerRadius: 6
        }
    }
}
