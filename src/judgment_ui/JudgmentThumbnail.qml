import QtQuick
import Vorla.UiKit
import Vorla.JudgmentUi

// The judged design's image, filling the frame its container gives it: the picture scaled to
// fit on a faint rounded backing, a small spinner while it loads, and the "photo" symbol with
// no design or when the picture cannot be loaded. `screenshotPath` is the design's storage
// path (empty: no design); the picture is read as the signed-in user.
Item {
    id: thumbnail

    property string screenshotPath
    readonly property alias phase: image.phase

    ShellRoundedClip {
        anchors.fill: parent
        cornerRadius: 8

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.12)
        }

        StorageAsyncImage {
            id: image
            anchors.fill: parent
            url: thumbnail.screenshotPath.length > 0 ? JudgmentImages.screenshotURL(thumbnail.screenshotPath) : ""
            fillMode: StorageAsyncImage.PreserveAspectFit
        }
    }

    ShellSpinner {
        objectName: "judgmentThumbnailSpinner"
        anchors.centerIn: parent
        visible: image.loading
    }

    ShellGlyph {
        objectName: "judgmentThumbnailPlaceholder"
        anchors.centerIn: parent
        name: "photo"
        size: Math.max(12, Math.min(28, Math.min(thumbnail.width, thumbnail.height) / 3))
        color: ShellPalette.secondaryText
        visible: !image.loading && image.phase !== StorageAsyncImage.Success
    }
}
