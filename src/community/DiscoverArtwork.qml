import QtQuick
import Vorla.Core
import Vorla.UiKit
import Vorla.Community

// A design's still picture, fitted and centred, with its looping clip over it while
// `playsMotion` is true and the design is a recording. The picture stays as the poster until
// the clip has its first frames, and where the player fails. Grid artwork asks for pictures of
// at most 900 px and plays the short preview; `full` asks for the picture at full size and
// plays the whole clip. A grid sets `playsMotion` only while the tile is in view, so players
// exist for the visible tiles alone, and a player starts only once the tile has stayed in view
// for 0.3 s, so a fast scroll makes none; with reduced motion nothing plays and the poster stays.
Item {
    id: root

    property discoverItem item
    property bool playsMotion: false
    property bool full: false

    readonly property url videoURL: full ? item.detailURL : item.previewURL
    readonly property bool wantsPlayer: playsMotion && visible && videoURL.toString() !== ""
                                        && !MotionPreference.reduceMotion
    readonly property bool showsPlayer: wantsPlayer && dwelt
    // Once the clip draws its first frames over the poster.
    readonly property bool playing: player.item !== null && player.item.ready
    readonly property alias imagePhase: still.phase

    // Whether the tile has wanted its player for the whole dwell time.
    property bool dwelt: false

    Accessible.ignored: true

    onWantsPlayerChanged: dwelt = false
    // A tile a grid reuses for another design waits its own dwell time.
    onVideoURLChanged: dwelt = false

    Timer {
        interval: 300
        running: root.wantsPlayer && !root.dwelt
        onTriggered: root.dwelt = true
    }

    StorageAsyncImage {
        id: still
        objectName: "still"
        anchors.fill: parent
        url: root.item.imageURL
        maxPixelSize: root.full ? 0 : 900
        fillMode: StorageAsyncImage.PreserveAspectFit
        cornerRadius: 6
    }

    ShellGlyph {
        anchors.centerIn: parent
        visible: still.phase === StorageAsyncImage.Failure
        name: "photo"
        size: 20
        color: "#888888"
    }

    Loader {
        id: player

        readonly property real aspect: root.item.motionAspect
        readonly property bool wide: root.width / Math.max(1, root.height) > aspect

        objectName: "motionPreview"
        anchors.centerIn: parent
        width: wide ? root.height * aspect : root.width
        height: wide ? root.height : root.width / aspect
        active: root.showsPlayer
        asynchronous: true

        sourceComponent: MotionPlayerView {
            url: root.videoURL
            isMuted: true
        }
    }
}
