import QtQuick
import Vorla.Core
import Vorla.UiKit

// The animated logo sweep: after `delay` seconds the tongue (`tongue`) or a light band sweeps
// once across the frame in about 0.9 s, eased; with `repeats` it sweeps again after a pause.
// Draws nothing while `reduceMotion` is on (the desktop's setting unless given); hidden from
// assistive technology.
Item {
    id: root

    property bool repeats: false
    property real delay: 0
    property bool tongue: true
    property bool reduceMotion: MotionPreference.reduceMotion
    property real progress: 0
    readonly property bool running: sweep.running || startTimer.running

    implicitWidth: 72
    implicitHeight: 32
    clip: true
    visible: !reduceMotion
    Accessible.ignored: true

    function restart() {
        sweep.stop()
        progress = 0
        if (reduceMotion)
            return
        startTimer.interval = Math.max(0, delay * 1000)
        startTimer.restart()
    }

    onReduceMotionChanged: restart()
    Component.onCompleted: restart()

    Timer {
        id: startTimer
        onTriggered: sweep.start()
    }

    SequentialAnimation {
        id: sweep
        loops: root.repeats ? Animation.Infinite : 1

        NumberAnimation {
            target: root
            property: "progress"
            from: 0
            to: 1
            duration: 900
            easing.type: Easing.InOutCubic
        }
        PauseAnimation { duration: root.repeats ? 1400 : 0 }
    }

    Text {
        visible: root.tongue
        anchors.verticalCenter: parent.verticalCenter
        x: -width + root.progress * (root.width + width)
        text: "👅"
        font.pixelSize: Math.max(1, root.height * 0.75)
    }

    Rectangle {
        visible: !root.tongue
        width: root.height * 0.6
        height: root.height * 2
        anchors.verticalCenter: parent.verticalCenter
        x: -width + root.progress * (root.width + width)
        rotation: 18
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.35) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
        }
    }
}
