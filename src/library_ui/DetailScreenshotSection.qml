import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.LibraryUi

// The design's full screenshot on a rounded panel, at most 300 high; a click opens it larger
// in a popover below, captioned with the design's name. A design without a screenshot opens
// nothing.
Rectangle {
    id: section

    required property SampleDetailEditor editor
    property bool showExpandedScreenshot: false

    readonly property real innerWidth: width - 32
    readonly property size fitted: {
        const source = shot.sourceSize
        if (source.width <= 0 || source.height <= 0)
            return Qt.size(innerWidth, 268 * 0.62)
        const factor = Math.min(innerWidth / source.width, 268 / source.height)
        return Qt.size(source.width * factor, source.height * factor)
    }

    height: Math.min(300, fitted.height + 32)
    onShowExpandedScreenshotChanged: showExpandedScreenshot ? popover.open() : popover.close()
    radius: 14
    color: ShellPalette.tilePanelFill

    T.AbstractButton {
        id: button
        objectName: "screenshotButton"
        anchors.centerIn: parent
        width: section.fitted.width
        height: section.fitted.height
        padding: 0
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: "Enlarge screenshot"
        onClicked: {
            if (section.editor.sample.hasScreenshot)
                section.showExpandedScreenshot = true
        }

        contentItem: CloudSampleImage {
            id: shot
            objectName: "detailScreenshot"
            sample: section.editor.sample
            cornerRadius: 6
            showsRetry: true
            maxPixelSize: 0
        }
        background: ShellFocusRing {
            shown: button.visualFocus
            cornerRadius: 6
        }
        HoverHandler {
            enabled: section.editor.sample.hasScreenshot
            cursorShape: Qt.PointingHandCursor
        }
    }

    Popup {
        id: popover
        objectName: "expandedScreenshotPopover"
        x: (section.width - width) / 2
        y: section.height + 6
        padding: 0
        onClosed: section.showExpandedScreenshot = false

        background: Rectangle {
            radius: 10
            color: ShellPalette.overlayCardFill
            border.width: 1
            border.color: ShellPalette.overlayCardBorder
        }
        contentItem: ExpandedCloudSampleImage {
            implicitWidth: 504
            implicitHeight: 420
            sample: section.editor.sample
            name: section.editor.sample.name
        }
    }
}
