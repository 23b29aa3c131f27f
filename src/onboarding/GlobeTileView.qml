import QtQuick
import Vorla.Onboarding
import Vorla.UiKit

// One tile of the welcome globe, drawn where its row of the controller's tiles says: the
// rounded picture with its hairline border and shadow, turned to face outwards, fading towards
// the far side. Each new squish replays a short squash and stretch. It takes no pointer input;
// the globe resolves clicks.
Item {
    id: tile

    required property int tileId
    required property var picture
    required property real baseWidth
    required property real baseHeight
    required property real centerX
    required property real centerY
    required property real depth
    required property real tileOpacity
    required property matrix4x4 turn
    required property int squishes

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

    // The picture with its corners, hairline border and shadow drawn in.
    GlobeTilePicture {
        anchors.fill: parent
        picture: tile.picture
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
