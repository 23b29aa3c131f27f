import QtQuick
import Vorla.Capture

// A plain view for a capture overlay panel: the screen's frozen image, dimmed except inside
// the rectangle being dragged. Releasing a selection wider and taller than 10 captures it;
// a smaller one, or Esc, cancels the capture. Moving the pointer onto the panel gives it the
// keyboard.
//
// An overlay view is made with `manager`, `panel` and `frozenImage`.
Item {
    id: root
    objectName: "captureRegionSelector"

    required property CaptureManager manager
    required property CaptureOverlayPanel panel
    required property var frozenImage

    property point start
    property rect selection: Qt.rect(0, 0, 0, 0)
    property bool dragging: false
    readonly property bool cutOut: dragging && selection.width > 2 && selection.height > 2

    focus: true

    FrozenImage {
        anchors.fill: parent
        image: root.frozenImage
    }

    // The dimming, in four bands around the selection while one is dragged.
    Repeater {
        model: root.cutOut ? [
            Qt.rect(0, 0, root.width, root.selection.y),
            Qt.rect(0, root.selection.y + root.selection.height, root.width,
                    root.height - root.selection.y - root.selection.height),
            Qt.rect(0, root.selection.y, root.selection.x, root.selection.height),
            Qt.rect(root.selection.x + root.selection.width, root.selection.y,
                    root.width - root.selection.x - root.selection.width, root.selection.height)
        ] : [Qt.rect(0, 0, root.width, root.height)]
        Rectangle {
            required property rect modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            color: Qt.rgba(0, 0, 0, 0.35)
        }
    }

    Rectangle {
        objectName: "selectionBorder"
        visible: root.cutOut
        x: root.selection.x
        y: root.selection.y
        width: root.selection.width
        height: root.selection.height
        color: "transparent"
        border.width: 1.5
        border.color: Qt.rgba(1, 1, 1, 0.95)
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.CrossCursor

        onPositionChanged: (mouse) => {
            if (!root.panel.active)
                root.panel.takeKeyboard()
            if (!root.dragging)
                return
            root.selection = Qt.rect(Math.min(mouse.x, root.start.x), Math.min(mouse.y, root.start.y),
                                     Math.abs(mouse.x - root.start.x), Math.abs(mouse.y - root.start.y))
        }
        onPressed: (mouse) => {
            root.start = Qt.point(mouse.x, mouse.y)
            root.selection = Qt.rect(mouse.x, mouse.y, 0, 0)
            root.dragging = true
        }
        onReleased: {
            root.dragging = false
            if (root.manager.isLargeEnoughSelection(root.selection.width, root.selection.height))
                root.manager.captureSelection(root.frozenImage, root.selection, Qt.rect(0, 0, root.width, root.height))
            else
                root.manager.closeFlow()
        }
    }

    Keys.onEscapePressed: root.manager.closeFlow()
}
