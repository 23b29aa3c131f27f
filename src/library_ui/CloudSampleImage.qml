import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.UiKit
import Vorla.LibraryUi

// The screenshot of one of the user's own designs in a rounded thumbnail frame: a spinner
// while it loads, the "photo" symbol for a design without a screenshot, and after a failure
// a Retry control (`showsRetry`) or a dimmed "photo" symbol. `maxPixelSize` 0 loads the full
// screenshot, any other value a thumbnail that size.
Item {
    id: root

    required property sample sample
    property int contentMode: CloudSampleImageLoader.PreserveAspectFit
    property real cornerRadius: 6
    property bool showsRetry: true
    property int maxPixelSize: 0
    // The frame's border colour (see ThumbnailStyle.borderColor).
    property color borderColor: ShellPalette.separator
    readonly property int phase: loader.phase
    // The loaded picture's size in pixels; empty until it is loaded.
    readonly property size sourceSize: loader.sourceSize

    ThumbnailStyle {
        anchors.fill: parent
        cornerRadius: root.cornerRadius
        borderColor: root.borderColor

        CloudSampleImageLoader {
            id: loader
            objectName: "cloudSampleImageLoader"
            anchors.fill: parent
            sample: root.sample
            maxPixelSize: root.maxPixelSize
            fillMode: root.contentMode
        }

        Rectangle {
            anchors.fill: parent
            visible: loader.phase !== CloudSampleImageLoader.Loaded
            color: ShellPalette.raisedSurface
        }
    }

    ShellProgressIndicator {
        anchors.centerIn: parent
        visible: loader.phase === CloudSampleImageLoader.Waiting
        size: 16
    }

    ShellGlyph {
        anchors.centerIn: parent
        visible: loader.phase === CloudSampleImageLoader.NoScreenshot
        name: "photo"
        size: 16
        weight: Font.Medium
        color: ShellPalette.tertiaryText
    }

    ShellGlyph {
        anchors.centerIn: parent
        visible: loader.phase === CloudSampleImageLoader.Failed && !root.showsRetry
        name: "photo"
        size: 15
        color: ShellPalette.mutedText
        opacity: 0.7
    }

    T.AbstractButton {
        id: retryButton
        objectName: "retryButton"
        anchors.centerIn: parent
        visible: loader.phase === CloudSampleImageLoader.Failed && root.showsRetry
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
