import QtQuick
import QtQuick.Shapes
import Vorla.Capture
import Vorla.UiKit

// The view of a capture overlay panel (a CaptureOverlayView), over the screen's frozen image
// that the panel draws: the dimming of the picture except inside the selection being dragged,
// the selection's border, corner brackets and size, a crosshair through the pointer before a
// drag, the instruction bar and the tongue pointer.
// Moving the pointer onto the panel gives it the keyboard, so that Esc reaches it.
//
// An overlay view is made with `manager`, `panel` and `frozenImage`.
CaptureOverlayView {
    id: root
    objectName: "captureRegionSelector"

    required property CaptureOverlayPanel panel
    readonly property rect selection: root.selectionRect

    focus: true
    onWantsKeyboard: root.panel.takeKeyboard()

    // The dimming: over the whole picture, or around the selection while it shows undimmed.
    Item {
        id: dimming
        objectName: "dimming"
        anchors.fill: parent
        readonly property color shade: Qt.rgba(0, 0, 0, root.dimmingAlpha)
        readonly property real cutLeft: Math.max(0, root.selection.x)
        readonly property real cutTop: Math.max(0, root.selection.y)
        readonly property real cutRight: Math.min(root.width, root.selection.x + root.selection.width)
        readonly property real cutBottom: Math.min(root.height, root.selection.y + root.selection.height)

        Rectangle {
            width: root.width
            height: root.showsCutOut ? dimming.cutTop : root.height
            color: dimming.shade
        }
        Rectangle {
            visible: root.showsCutOut
            y: dimming.cutBottom
            width: root.width
            height: Math.max(0, root.height - dimming.cutBottom)
            color: dimming.shade
        }
        Rectangle {
            visible: root.showsCutOut
            y: dimming.cutTop
            width: dimming.cutLeft
            height: Math.max(0, dimming.cutBottom - dimming.cutTop)
            color: dimming.shade
        }
        Rectangle {
            visible: root.showsCutOut
            x: dimming.cutRight
            y: dimming.cutTop
            width: Math.max(0, root.width - dimming.cutRight)
            height: Math.max(0, dimming.cutBottom - dimming.cutTop)
            color: dimming.shade
        }
    }

    // MARK: Selection decoration

    Item {
        objectName: "selectionDecoration"
        anchors.fill: parent
        visible: root.showsCutOut

        // A soft dark edge under the border keeps it visible over light content.
        Rectangle {
            x: root.selection.x - 2.25
            y: root.selection.y - 2.25
            width: root.selection.width + 4.5
            height: root.selection.height + 4.5
            color: "transparent"
            border.width: 4.5
            border.color: Qt.rgba(0, 0, 0, 0.18)
        }
        Rectangle {
            objectName: "selectionBorder"
            x: root.selection.x - 0.75
            y: root.selection.y - 0.75
            width: root.selection.width + 1.5
            height: root.selection.height + 1.5
            color: "transparent"
            border.width: 1.5
            border.color: Qt.rgba(1, 1, 1, 0.95)
        }

        // Corner brackets: from each corner, 1 outside the selection, two arms of 14 inward.
        Repeater {
            model: 8
            Rectangle {
                required property int index
                readonly property int corner: Math.floor(index / 2)
                readonly property bool alongX: index % 2 === 0
                readonly property bool atRight: corner % 2 === 1
                readonly property bool atBottom: corner >= 2
                readonly property real cx: atRight ? root.selection.x + root.selection.width + 1 : root.selection.x - 1
                readonly property real cy: atBottom ? root.selection.y + root.selection.height + 1 : root.selection.y - 1
                x: (alongX && atRight ? cx - 14 : cx) - 1.25
                y: (!alongX && atBottom ? cy - 14 : cy) - 1.25
                width: alongX ? 16.5 : 2.5
                height: alongX ? 2.5 : 16.5
                radius: 1.25
                color: "white"
            }
        }

        Rectangle {
            id: sizeLabel
            objectName: "sizeLabel"
            readonly property rect box: root.sizeLabelBox(root.selection,
                                                          Qt.size(sizeText.implicitWidth, sizeText.implicitHeight),
                                                          Qt.rect(0, 0, root.width, root.height))
            x: box.x
            y: box.y
            width: box.width
            height: box.height
            radius: 6
            color: Qt.rgba(0, 0, 0, 0.7)
            border.width: 0.5
            border.color: Qt.rgba(1, 1, 1, 0.15)

            Text {
                id: sizeText
                x: 10
                y: 5
                textFormat: Text.PlainText
                text: root.sizeLabelText
                color: "white"
                font: ShellFont.monospaced(11, Font.Medium)
            }
        }
    }

    // MARK: Crosshair

    Item {
        objectName: "crosshair"
        anchors.fill: parent
        visible: !root.showsCutOut && root.isMouseInside

        Shape {
            y: root.mouseLocation.y - 1
            width: root.width
            height: 2
            ShapePath {
                strokeColor: Qt.rgba(1, 1, 1, 0.5)
                strokeWidth: 0.5
                strokeStyle: ShapePath.DashLine
                dashPattern: [12, 8] // 6 on, 4 off, in line widths
                fillColor: "transparent"
                startX: 0
                startY: 1
                PathLine { x: root.width; y: 1 }
            }
        }
        Shape {
            x: root.mouseLocation.x - 1
            width: 2
            height: root.height
            ShapePath {
                strokeColor: Qt.rgba(1, 1, 1, 0.5)
                strokeWidth: 0.5
                strokeStyle: ShapePath.DashLine
                dashPattern: [12, 8]
                fillColor: "transparent"
                startX: 1
                startY: 0
                PathLine { x: 1; y: root.height }
            }
        }
    }

    // MARK: Instruction bar

    Rectangle {
        id: bar
        objectName: "instructionBar"
        readonly property rect box: root.instructionBarRect(root.width, mainText.implicitWidth, hintText.implicitWidth)
        x: box.x
        y: box.y
        width: box.width
        height: box.height
        radius: height / 2
        color: Qt.rgba(0.08, 0.08, 0.08, 0.82)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)

        Rectangle {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: root.accentColor
        }
        Text {
            id: mainText
            objectName: "instructionText"
            x: 34
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.instructionText
            color: Qt.rgba(1, 1, 1, 0.92)
            font: ShellFont.font(13, Font.Medium)
        }
        Text {
            id: hintText
            x: mainText.x + mainText.implicitWidth + 14
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.hintText()
            color: Qt.rgba(1, 1, 1, 0.45)
            font: ShellFont.font(12)
        }
    }

    FrozenImage {
        objectName: "tongueCursor"
        visible: root.isMouseInside
        x: root.mouseLocation.x - width / 2
        y: root.mouseLocation.y - height / 2
        width: root.tongueCursorSize.width
        height: root.tongueCursorSize.height
        image: root.tongueCursor
    }
}
