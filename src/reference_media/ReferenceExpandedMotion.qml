import QtQuick
import Vorla.UiKit
import Vorla.Reference
import Vorla.ReferenceMedia

// The clip over the whole page: as large as fits at its aspect (a click plays or pauses it),
// and under it a transport of play, a scrubber and the time. It drives the page's one player.
Item {
    id: root

    property ReferenceStore store

    ReferenceClipModel {
        id: clipModel
        store: root.store
    }

    Shortcut {
        sequences: ["Space"]
        onActivated: if (root.store) root.store.playback.togglePlayback()
    }

    Item {
        id: room
        x: 40
        y: 56
        width: Math.max(0, root.width - 80)
        height: Math.max(0, transport.y - 14 - y)
    }

    ShellRoundedClip {
        readonly property real fit: Math.min(room.width, room.height * clipModel.aspect)

        objectName: "expandedClip"
        cornerRadius: 14
        width: fit
        height: clipModel.aspect > 0 ? fit / clipModel.aspect : 0
        x: room.x + (room.width - width) / 2
        y: room.y + (room.height - height) / 2

        ReferenceVideoLayer {
            anchors.fill: parent
            playback: root.store ? root.store.playback : null
        }
        TapHandler {
            onTapped: if (root.store) root.store.playback.togglePlayback()
        }
    }

    Row {
        id: transport

        objectName: "transport"
        width: Math.min(720, root.width - 80)
        x: (root.width - width) / 2
        y: root.height - 24 - height
        spacing: 12

        ReferenceGlyphButton {
            readonly property bool playing: root.store !== null && root.store.playback.isPlaying
            anchors.verticalCenter: parent.verticalCenter
            systemImage: playing ? "pause.fill" : "play.fill"
            size: 13
            help: playing ? "Pause  space" : "Play  space"
            onClicked: root.store.playback.togglePlayback()
        }
        Item {
            id: scrubber

            readonly property real trackWidth: Math.max(width, 1)

            objectName: "scrubber"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, transport.width - 30 - timeText.width - 2 * transport.spacing)
            height: 30

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: scrubber.trackWidth
                height: 4
                radius: 2
                color: "#2a2a2a"
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(scrubber.trackWidth, scrubber.trackWidth * clipModel.playheadFraction)
                height: 4
                radius: 2
                color: ShellPalette.titleText
            }
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                onPressed: mouse => clipModel.scrub(mouse.x, scrubber.trackWidth)
                onPositionChanged: mouse => clipModel.scrub(mouse.x, scrubber.trackWidth)
            }
        }
        // As wide as the time with its widest figures, so that the scrubber keeps its length
        // while the time runs even where the typeface's figures differ in width.
        TextMetrics {
            id: widestTime
            font: timeText.font
            text: timeText.text.replace(/[0-9]/g, "0")
        }
        Text {
            id: timeText
            objectName: "expandedTimeText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.ceil(widestTime.advanceWidth) + 6
            horizontalAlignment: Text.AlignRight
            textFormat: Text.PlainText
            text: clipModel.timeText + " / " + clipModel.totalText
            color: ShellPalette.mutedText
            font: ShellFont.figures(12)
        }
    }
}
