import QtQuick
import Vorla.Capture
import Vorla.Recording

// The filmstrip trim control: the frames side by side, the parts outside the kept range dimmed,
// the range outlined in yellow with a handle at each edge, and the playhead. Dragging a handle
// moves that edge to the pointer within the shortest and longest clip (TrimTrackModel) and
// reports the new range (`rangeEdited`) and the edge's time (`scrub`).
Item {
    id: track

    property var frames: []
    property real duration: 0
    property real start: 0
    property real end: 0
    property real time: 0
    property real minClip: 1
    property real maxClip: 30
    property real handle: 12

    signal rangeEdited(real start, real end)
    signal scrub(real seconds)

    readonly property real stripWidth: Math.max(1, width)
    readonly property color trimYellow: "#ffd60a"

    implicitHeight: 56

    TrimTrackModel {
        id: rules
        duration: track.duration
        start: track.start
        end: track.end
        trackWidth: track.stripWidth
        minClip: track.minClip
        maxClip: track.maxClip
        onRangeEdited: (start, end) => track.rangeEdited(start, end)
        onScrubbed: seconds => track.scrub(seconds)
    }

    // The strip: its background shows until the frames arrive.
    Rectangle {
        objectName: "filmstrip"
        width: track.stripWidth
        height: track.height
        radius: 8
        color: "#262626"
        clip: true

        Row {
            Repeater {
                model: track.frames
                FrozenImage {
                    width: track.stripWidth / Math.max(1, track.frames.length)
                    height: track.height
                    image: modelData
                    fillMode: FrozenImage.PreserveAspectCrop
                }
            }
        }
    }

    Rectangle {
        objectName: "dimBefore"
        width: rules.startX
        height: track.height
        color: Qt.rgba(0, 0, 0, 0.6)
    }
    Rectangle {
        objectName: "dimAfter"
        x: rules.endX
        width: Math.max(0, track.stripWidth - rules.endX)
        height: track.height
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    Rectangle {
        objectName: "rangeOutline"
        x: rules.startX
        width: Math.max(rules.endX - rules.startX, 2 * track.handle)
        height: track.height
        radius: 8
        color: "transparent"
        border.width: 3
        border.color: track.trimYellow
    }

    Repeater {
        model: ["startHandle", "endHandle"]

        Rectangle {
            id: handleItem
            readonly property bool isStart: index === 0
            objectName: modelData
            x: isStart ? rules.startX : rules.endX - track.handle
            width: track.handle
            height: track.height
            radius: 4
            color: track.trimYellow

            Rectangle {
                anchors.centerIn: parent
                width: 2
                height: 16
                radius: 1
                color: Qt.rgba(0, 0, 0, 0.5)
            }

            HoverHandler {
                cursorShape: Qt.SizeHorCursor
            }
            DragHandler {
                target: null
                dragThreshold: 0
                xAxis.enabled: true
                yAxis.enabled: false
                onCentroidChanged: {
                    if (!active)
                        return
                    const x = handleItem.mapToItem(track, centroid.position.x, 0).x
                    if (handleItem.isStart)
                        rules.moveStart(x)
                    else
                        rules.moveEnd(x)
                }
            }
        }
    }

    Rectangle {
        objectName: "playhead"
        x: track.duration > 0 ? track.stripWidth * track.time / track.duration - 1 : -1
        y: -4
        width: 2
        height: track.height + 8
        color: "white"
    }
}
