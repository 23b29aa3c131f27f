import QtQuick
import Vorla.Onboarding
import Vorla.UiKit

// One tile of the welcome globe, drawn where its row of the controller's tiles says: the
// rounded picture with a hairline border and a shadow that deepens towards the front, turned to
// face outwards, fading towards the far side. Each new squish replays a short squash and
// stretch. It takes no pointer input; the globe resolves clicks.
Item {
    id: tile

    required property int tileId
    required property var picture
    required property real baseWidth
    required property real baseHeight
    required property real centerX
    required property real centerY
    required property real depth
    required property real nearness
    required property real tileOpacity
    required property matrix4x4 turn
    required property int squishes

    readonly property real corner: 0.12 * Math.min(width, height)

    width: baseWidth
    height: baseHeight
    x: centerX - width / 2
    y: centerY - height / 2
    z: depth
    opacity: tileOpacity
    transform: [
        Scale {
            id: squish
            origin.x: tile.width / 2
            origin.y: tile.height / 2
        },
        Matrix4x4 {
            matrix: tile.turn
        }
    ]

    onSquishesChanged: {
        squish.xScale = 1
        squish.yScale = 1
        squishing.restart()
    }

    ShellShadow {
        anchors.fill: parent
        cornerRadius: Math.round(tile.corner)
        blur: Math.round(14 * tile.nearness)
        offsetY: 8 * tile.nearness
        color: "black"
        opacity: 0.35 * tile.nearness
    }
    GlobeTilePicture {
        anchors.fill: parent
        picture: tile.picture
        cornerRadius: tile.corner
    }
    Rectangle {
        anchors.fill: parent
        radius: tile.corner
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    ParallelAnimation {
        id: squishing
        SequentialAnimation {
            NumberAnimation { target: squish; property: "xScale"; to: 1.16; duration: 90; easing.type: Easing.InOutCubic }
            NumberAnimation { target: squish; property: "xScale"; to: 0.92; duration: 120; easing.type: Easing.InOutCubic }
            NumberAnimation { target: squish; property: "xScale"; to: 1; duration: 450; easing.type: Easing.OutElastic; easing.amplitude: 1; easing.period: 0.5 }
        }
        SequentialAnimation {
            NumberAnimation { target: squish; property: "yScale"; to: 0.82; duration: 90; easing.type: Easing.InOutCubic }
            NumberAnimation { target: squish; property: "yScale"; to: 1.08; duration: 120; easing.type: Easing.InOutCubic }
            NumberAnimation { target: squish; property: "yScale"; to: 1; duration: 450; easing.type: Easing.OutElastic; easing.amplitude: 1; easing.period: 0.5 }
        }
    }
}
