import QtQuick
import Vorla.UiKit
import Vorla.Reference
import Vorla.ReferenceMedia

// The strip under a clip: play and pause, the time, Expand and Annotate; five tick labels;
// eight frames with the moments of the user's notes above them and the playhead. Pressing or
// dragging anywhere on the frames pauses and seeks there.
Column {
    id: timeline

    property ReferenceStore store

    spacing: 8

    ReferenceClipModel {
        id: clipModel
        store: timeline.store
    }

    Item {
        width: parent.width
        height: Math.max(30, annotate.implicitHeight)

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            ReferenceGlyphButton {
                objectName: "playButton"
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool playing: timeline.store !== null && timeline.store.playback.isPlaying
                systemImage: playing ? "pause.fill" : "play.fill"
                size: 13
                help: playing ? "Pause" : "Play"
                onClicked: timeline.store.playback.togglePlayback()
            }
            Text {
                objectName: "timeText"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.StyledText
                text: clipModel.timeText + "<font color=\"#888888\"> / " + clipModel.totalText + "</font>"
                color: ShellPalette.titleText
                font: ShellFont.figures(12.5)
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            ReferenceExpandButton {
                anchors.verticalCenter: parent.verticalCenter
                store: timeline.store
            }
            ShellPillButton {
                id: annotate
                objectName: "annotateButton"
                anchors.verticalCenter: parent.verticalCenter
                text: "Annotate"
                systemImage: "mappin.and.ellipse"
                onClicked: timeline.store.startPlacingPin()

                // Above the button, clear of the timeline under it.
                ShellTooltip {
                    objectName: "annotateTooltip"
                    text: "Note what happens at this moment"
                    placement: ShellTooltipPlacement.Above
                    isHovered: annotate.hovered
                }
            }
        }
    }

    Item {
        id: tickRow
        width: parent.width
        height: childrenRect.height

        Repeater {
            model: clipModel.tickLabels

            delegate: Text {
                required property int index
                required property string modelData
                x: index === 0 ? 0 : index === 4 ? tickRow.width - width : (tickRow.width - width) * index / 4
                textFormat: Text.PlainText
                text: modelData
                color: ShellPalette.mutedText
                font: ShellFont.figures(10.5)
            }
        }
    }

    Item {
        id: track

        readonly property real trackWidth: Math.max(width, 1)

        objectName: "timelineTrack"
        width: parent.width
        height: 46 + 6 // the strip, and the room for the markers above it

        ShellRoundedClip {
            y: 6
            width: parent.width
            height: 46
            cornerRadius: 8
            opacity: 0.85

            Row {
                anchors.fill: parent
                spacing: 1

                Repeater {
                    model: timeline.store ? timeline.store.playback.frames : []

                    delegate: Item {
                        required property var modelData
                        width: (track.width - 7) / 8
                        height: 46
                        clip: true

                        Rectangle {
                            anchors.fill: parent
                            color: ShellPalette.tilePanelFill
                        }
                        ReferenceFrameImage {
                            anchors.fill: parent
                            image: parent.modelData
                        }
                    }
                }
            }
        }

        Repeater {
            model: clipModel.markers

            delegate: Rectangle {
                required property var modelData
                x: track.trackWidth * modelData.fraction - width / 2
                y: 6 - 6 - height / 2
                width: 7
                height: 7
                radius: 3.5
                color: ShellPalette.accent

                HoverHandler { id: markerHover }
                // Above the track, clear of the film strip and the time labels.
                ShellTooltip {
                    objectName: "markerTooltip"
                    text: parent.modelData.body
                    placement: ShellTooltipPlacement.Above
                    isHovered: markerHover.hovered
                }
            }
        }

        Item {
            objectName: "playhead"
            x: track.trackWidth * clipModel.playheadFraction - 1
            y: 6
            width: 2
            height: 46

            Rectangle {
                anchors.fill: parent
                color: "#ffffff"
            }
            Rectangle {
                x: -4
                y: -5
                width: 10
                height: 10
                radius: 5
                color: "#ffffff"
            }
        }

        MouseArea {
            anchors.fill: parent
            preventStealing: true
            onPressed: mouse => clipModel.scrub(mouse.x, track.trackWidth)
            onPositionChanged: mouse => clipModel.scrub(mouse.x, track.trackWidth)
        }
    }
}
