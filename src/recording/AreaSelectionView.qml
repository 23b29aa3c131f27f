import QtQuick
import Vorla.UiKit
import Vorla.Capture
import Vorla.Recording

// The area overlay of one screen: its frozen picture dimmed, the dragged selection shown
// undimmed with a thin frame and its size below it, or before any drag the hint. A selection
// of at least 40 × 40 goes to the recorder; Esc leaves the overlay.
Item {
    id: view
    objectName: "areaSelectionView"

    property var panel
    property var frozenImage
    required property ScreenRecorder recorder
    required property rect screenGeometry

    // The drag in view coordinates.
    property point dragStart
    property bool dragging: false
    property rect selection: Qt.rect(0, 0, 0, 0)
    property bool hasSelection: false

    focus: true
    Keys.onEscapePressed: view.recorder.cancelAreaSelection()

    FrozenImage {
        anchors.fill: parent
        image: view.frozenImage
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    // The selection shows the screen as it is.
    Item {
        objectName: "areaSelection"
        visible: view.hasSelection
        x: view.selection.x
        y: view.selection.y
        width: view.selection.width
        height: view.selection.height
        clip: true
        FrozenImage {
            x: -view.selection.x
            y: -view.selection.y
            width: view.width
            height: view.height
            image: view.frozenImage
        }
    }
    Rectangle {
        visible: view.hasSelection
        x: view.selection.x - 0.5
        y: view.selection.y - 0.5
        width: view.selection.width + 1
        height: view.selection.height + 1
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.9)
    }
    Rectangle {
        objectName: "areaSizePill"
        visible: view.hasSelection
        x: view.selection.x
        y: view.selection.y + view.selection.height + 4
        width: sizeLabel.implicitWidth + 12
        height: sizeLabel.implicitHeight + 6
        radius: 5
        color: Qt.rgba(0, 0, 0, 0.7)
        Text {
            id: sizeLabel
            objectName: "areaSizeLabel"
            x: 6
            y: 3
            textFormat: Text.PlainText
            text: AreaSelectionGeometry.sizeLabel(view.selection)
            font: ShellFont.figures(11, Font.Medium)
            color: "white"
        }
    }

    Rectangle {
        objectName: "areaHint"
        visible: !view.hasSelection
        anchors.centerIn: parent
        width: hint.implicitWidth + 32
        height: Math.max(34, hint.implicitHeight + 12)
        radius: height / 2
        color: Qt.rgba(0.08, 0.08, 0.08, 0.85)
        Text {
            id: hint
            anchors.centerIn: parent
            text: "Drag to choose an area to record  ·  esc to cancel"
            font: ShellFont.font(13, Font.Medium)
            color: "white"
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.CrossCursor
        hoverEnabled: true
        onEntered: if (view.panel && view.panel.takeKeyboard) view.panel.takeKeyboard()
        onPressed: (mouse) => {
            view.dragStart = Qt.point(mouse.x, mouse.y)
            view.dragging = true
            view.hasSelection = false
        }
        onPositionChanged: (mouse) => {
            if (!view.dragging)
                return
            view.selection = AreaSelectionGeometry.selection(view.dragStart, Qt.point(mouse.x, mouse.y))
            view.hasSelection = true
        }
        onReleased: (mouse) => {
            const accepted = view.hasSelection && AreaSelectionGeometry.accepts(view.selection)
            view.dragging = false
            if (!accepted) {
                view.hasSelection = false
                return
            }
            const global = AreaSelectionGeometry.onScreen(view.selection, Qt.size(view.width, view.height),
                                                          view.screenGeometry)
            view.recorder.areaSelectedOn(global, view.screenGeometry)
        }
    }
}
