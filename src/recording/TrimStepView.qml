import QtQuick
import QtQuick.Layouts
import QtMultimedia
import Vorla.UiKit
import Vorla.Recording

// The trim step: the clip (a click plays or pauses it), the playback bar with the playhead and
// the kept range, and the trim track.
ColumnLayout {
    id: view

    required property TrimSheetModel model

    spacing: 16

    Rectangle {
        id: playerArea
        objectName: "playerArea"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(380, width / Math.max(0.01, view.model.clip.aspect))
        radius: 12
        color: "black"
        clip: true

        VideoOutput {
            id: video
            objectName: "video"
            anchors.fill: parent
            fillMode: VideoOutput.PreserveAspectFit
            opacity: view.model.clip.duration > 0 ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 250 } }
            Component.onCompleted: view.model.attachVideoOutput(video)
            Component.onDestruction: view.model.attachVideoOutput(null)
        }

        TapHandler {
            onTapped: view.model.togglePlayback()
        }
    }

    RowLayout {
        objectName: "playbackBar"
        Layout.fillWidth: true
        spacing: 10

        Item {
            id: playButton
            objectName: "playButton"
            implicitWidth: 28
            implicitHeight: 28
            Accessible.role: Accessible.Button
            Accessible.name: view.model.playhead.isPlaying ? "Pause" : "Play"

            ShellGlyph {
                anchors.centerIn: parent
                name: view.model.playhead.isPlaying ? "pause.fill" : "play.fill"
                size: 12
                color: "#f8f8f8"
            }
            HoverHandler { id: playHover }
            TapHandler { onTapped: view.model.togglePlayback() }
            ShellTooltip {
                text: view.model.playhead.playHelp
                isHovered: playHover.hovered
            }
        }

        Text {
            objectName: "timeText"
            textFormat: Text.PlainText
            text: view.model.playhead.timeText
            color: "#d8d8d8"
            font: ShellFont.font(12.5)
        }

        Item { Layout.fillWidth: true }

        Text {
            objectName: "rangeText"
            readonly property string plain: view.model.clip.rangeText
            readonly property int split: plain.indexOf("  ·  ")
            text: "<font color=\"#d8d8d8\">" + plain.substring(0, split) + "</font><font color=\"#888888\">"
                  + plain.substring(split).replace(/ /g, "&nbsp;") + "</font>"
            textFormat: Text.StyledText
            font: ShellFont.font(12.5)
        }
    }

    TrimTrack {
        objectName: "trimTrack"
        Layout.fillWidth: true
        Layout.preferredHeight: 56
        frames: view.model.playhead.frames
        duration: view.model.clip.duration
        start: view.model.clip.start
        end: view.model.clip.end
        time: view.model.playhead.time
        minClip: 1
        maxClip: 30
        handle: 12
        onRangeEdited: (start, end) => view.model.setRange(start, end)
        onScrub: seconds => view.model.seek(seconds)
    }

    // Space plays and pauses, as the play button does.
    Shortcut {
        sequences: ["Space"]
        onActivated: view.model.togglePlayback()
    }
}
