import QtQuick
import QtQuick.Shapes
import Vorla.Capture

// The confirmation of a region capture over the screen it happened on: the captured image in
// place, a tongue licking over it (the image vanishes while covered) and droplets spraying up
// and falling. See-through and click-through; `finished`, and hidden, once the last droplet
// has fallen.
//
// Made with `screenshot` (the captured image), `selection` (where it was, in the screen's
// coordinates) and `droplets` (CaptureConfirmation.dropletsForView). Everything follows
// `elapsed` (milliseconds since the start), which play() runs from 0 to `duration`.
Window {
    id: root
    objectName: "captureConfirmationWindow"

    required property var screenshot
    required property rect selection
    required property var droplets
    property real elapsed: 0
    readonly property real tongueWidth: CaptureConfirmation.tongueWidth(selection.width)
    readonly property real tongueHeight: CaptureConfirmation.tongueHeight(selection.height)
    readonly property real duration: {
        let end = 660
        for (const drop of root.droplets)
            end = Math.max(end, drop.delay + drop.duration)
        return end
    }

    signal finished()

    function play() { motion.restart() }

    flags: Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.BypassWindowManagerHint
           | Qt.WindowTransparentForInput | Qt.NoDropShadowWindowHint
    color: "transparent"

    NumberAnimation {
        id: motion
        target: root
        property: "elapsed"
        from: 0
        to: root.duration
        duration: root.duration
        onFinished: {
            root.finished()
            root.hide()
        }
    }

    FrozenImage {
        objectName: "confirmationImage"
        x: root.selection.x
        y: root.selection.y
        width: root.selection.width
        height: root.selection.height
        image: root.screenshot
        opacity: CaptureConfirmation.imageOpacity(root.elapsed)
    }

    // The mouth: the tongue shows only over the selection.
    Item {
        x: root.selection.x
        y: root.selection.y
        width: root.selection.width
        height: root.selection.height
        clip: true

        Shape {
            id: tongue
            objectName: "confirmationTongue"
            width: root.tongueWidth
            height: root.tongueHeight
            x: (parent.width - width) / 2
            // From just below the selection up until its tip is 8 above the top edge.
            y: parent.height - CaptureConfirmation.tongueRise(root.elapsed) * (parent.height + 8)
            transform: Scale {
                origin.x: tongue.width / 2
                origin.y: tongue.height / 2
                xScale: CaptureConfirmation.tongueScaleX(root.elapsed)
            }

            ShapePath {
                strokeColor: "transparent"
                fillGradient: LinearGradient {
                    x1: 0; y1: tongue.height
                    x2: 0; y2: 0
                    GradientStop { position: 0; color: CaptureConfirmation.gradientBaseColor() }
                    GradientStop { position: 0.55; color: CaptureConfirmation.accentColor() }
                    GradientStop { position: 1; color: CaptureConfirmation.gradientTipColor() }
                }
                PathSvg { path: CaptureConfirmation.tonguePath(tongue.width, tongue.height) }
            }
            ShapePath {
                fillColor: "transparent"
                strokeColor: CaptureConfirmation.creaseColor()
                strokeWidth: CaptureConfirmation.creaseWidth(tongue.width)
                capStyle: ShapePath.RoundCap
                PathSvg { path: CaptureConfirmation.creasePath(tongue.width, tongue.height) }
            }
        }
    }

    Repeater {
        model: root.droplets

        Rectangle {
            id: drop
            required property var modelData
            readonly property real t: (root.elapsed - modelData.delay) / modelData.duration
            readonly property real p: CaptureConfirmation.dropletPathProgress(t)
            readonly property real q: 1 - p
            // The quadratic flight from start through control to end.
            readonly property real cx: q * q * modelData.startX + 2 * q * p * modelData.controlX + p * p * modelData.endX
            readonly property real cy: q * q * modelData.startY + 2 * q * p * modelData.controlY + p * p * modelData.endY

            width: modelData.size
            height: modelData.size * 1.16
            radius: width / 2
            x: cx - width / 2
            y: cy - height / 2
            color: modelData.color
            opacity: CaptureConfirmation.dropletOpacity(t)
            scale: CaptureConfirmation.dropletScale(t)
            visible: opacity > 0
        }
    }
}
