import QtQuick
import QtMultimedia
import Vorla.Core
import Vorla.Reference
import Vorla.ReferenceMedia

// The page's clip, fitted into this item: it fades in over 0.25 s once the player is ready
// (what lies behind, the poster, shows until then) and takes no clicks.
Item {
    id: root

    property ReferencePlayback playback

    VideoOutput {
        id: output
        objectName: "videoOutput"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
        opacity: root.playback && root.playback.isReady ? 1 : 0

        Behavior on opacity { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 250 } }
    }
    ReferenceVideoFeed {
        playback: root.playback
        sink: output.videoSink
    }
}
