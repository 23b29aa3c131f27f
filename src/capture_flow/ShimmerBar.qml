import QtQuick

// One bar of the extraction skeleton, with a faint light band that runs across it as
// `phase` goes from 0 to 1.
Rectangle {
    id: bar

    property real phase: 0

    height: 12
    radius: 4
    color: Qt.rgba(0.118, 0.118, 0.118, 1)
    clip: true
    Accessible.ignored: true

    Rectangle {
        width: bar.width * 0.4
        height: bar.height
        x: bar.width * bar.phase * 1.8 - bar.width * 0.4
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.08) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
        }
    }
}
