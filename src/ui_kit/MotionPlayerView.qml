import QtQuick
import QtMultimedia
import Vorla.Core
import Vorla.UiKit

// Plays the video at `url` in a loop while `isPlaying`, without sound while `isMuted`, and
// fades the picture in (0.25 s) once the player has the first frames; with reduced motion the
// picture appears at once.
Item {
    id: root

    property url url
    property bool isPlaying: true
    property bool isMuted: true
    property int fillMode: VideoOutput.PreserveAspectCrop
    readonly property bool ready: player.mediaStatus === MediaPlayer.LoadedMedia
                                  || player.mediaStatus === MediaPlayer.BufferingMedia
                                  || player.mediaStatus === MediaPlayer.BufferedMedia
                                  || player.mediaStatus === MediaPlayer.EndOfMedia
    readonly property bool failed: player.mediaStatus === MediaPlayer.InvalidMedia

    clip: true
    Accessible.role: Accessible.Animation

    function sync() {
        if (root.isPlaying && root.url.toString() !== "")
            player.play()
        else
            player.pause()
    }

    // Muted means no audio output at all, so a silent player never opens a sound device.
    function syncAudio() {
        if (root.isMuted && player.audioOutput) {
            const output = player.audioOutput
            player.audioOutput = null
            output.destroy()
        } else if (!root.isMuted && !player.audioOutput) {
            player.audioOutput = audioComponent.createObject(root)
        }
    }

    onIsPlayingChanged: sync()
    onUrlChanged: sync()
    onIsMutedChanged: syncAudio()
    Component.onCompleted: {
        syncAudio()
        sync()
    }

    Component {
        id: audioComponent
        AudioOutput {}
    }

    MediaPlayer {
        id: player
        source: root.url
        loops: MediaPlayer.Infinite
        videoOutput: video
    }

    VideoOutput {
        id: video
        anchors.fill: parent
        fillMode: root.fillMode
        opacity: root.ready ? 1 : 0

        Behavior on opacity {
            enabled: !MotionPreference.reduceMotion
            NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
        }
    }
}
