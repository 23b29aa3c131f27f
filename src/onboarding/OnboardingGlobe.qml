import QtQuick
import Vorla.Core
import Vorla.Onboarding
import Vorla.UiKit

// The welcome globe beside the first onboarding steps: design thumbnails on a slowly turning
// sphere around the tongue, on a dark disc. Drag to turn it, let go to fling it; a click on a
// front tile squishes it and wiggles the tongue, a click on the tongue wiggles it. With reduce
// motion the globe stands still until dragged and clicks do nothing. GlobeController does the
// maths; this view draws what it says.
Item {
    id: root

    readonly property GlobeController controller: GlobeController {
        id: globe
        viewWidth: root.width
        viewHeight: root.height
        reduceMotion: MotionPreference.reduceMotion
    }
    readonly property int pictureCount: globe.pictureCount
    readonly property real radius: globe.radius

    Accessible.role: Accessible.Graphic
    Accessible.name: "A globe of designs saved on Vorla."
    Accessible.description: "Drag to spin"

    Component.onCompleted: globe.appear()

    FrameAnimation {
        running: true
        onTriggered: globe.frame()
    }

    GlobeBackdrop {
        id: backdrop
        objectName: "backdrop"
        z: -10
        x: globe.center.x - globe.radius
        y: globe.center.y - globe.radius
        width: 2 * globe.radius
        height: 2 * globe.radius
        visible: globe.radius > 0
        innerColor: "#1d1d20"
        outerColor: "#181818"
        Accessible.ignored: true
    }
    Rectangle {
        z: -10
        x: backdrop.x
        y: backdrop.y
        width: backdrop.width
        height: backdrop.height
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: "#26262a"
        visible: backdrop.visible
    }

    Repeater {
        model: globe.tiles
        GlobeTileView {}
    }

    Item {
        id: tongue
        objectName: "tongue"
        z: 0
        readonly property real side: 0.8 * globe.radius
        x: globe.center.x - side / 2
        y: globe.center.y - side / 2
        width: side
        height: side
        Accessible.ignored: true
        transform: [
            Rotation {
                id: tongueTurn
                origin.x: tongue.width / 2
                origin.y: (tongue.height - tonguePicture.paintedHeight) / 2
            },
            Scale {
                id: tongueScale
                origin.x: tongue.width / 2
                origin.y: tongue.height / 2
            }
        ]

        ShellShadow {
            x: (parent.width - tonguePicture.paintedWidth) / 2
            y: (parent.height - tonguePicture.paintedHeight) / 2
            width: tonguePicture.paintedWidth
            height: tonguePicture.paintedHeight
            cornerRadius: Math.round(Math.min(width, height) / 2)
            blur: 26
            offsetY: 16
            color: Qt.rgba(0.95, 0.23, 0.18, 0.22)
        }
        Image {
            id: tonguePicture
            anchors.fill: parent
            source: "welcome-tongue.svg"
            sourceSize: Qt.size(512, 512)
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            smooth: true
        }

        ParallelAnimation {
            id: wiggling
            SequentialAnimation {
                NumberAnimation { target: tongueTurn; property: "angle"; to: -9; duration: 100; easing.type: Easing.InOutCubic }
                NumberAnimation { target: tongueTurn; property: "angle"; to: 7; duration: 120; easing.type: Easing.InOutCubic }
                NumberAnimation { target: tongueTurn; property: "angle"; to: -4; duration: 120; easing.type: Easing.InOutCubic }
                NumberAnimation { target: tongueTurn; property: "angle"; to: 0; duration: 300; easing.type: Easing.OutElastic; easing.amplitude: 1; easing.period: 0.6 }
            }
            SequentialAnimation {
                NumberAnimation { target: tongueScale; property: "xScale"; to: 1.14; duration: 120; easing.type: Easing.InOutCubic }
                NumberAnimation { target: tongueScale; property: "xScale"; to: 0.96; duration: 120; easing.type: Easing.InOutCubic }
                NumberAnimation { target: tongueScale; property: "xScale"; to: 1; duration: 400; easing.type: Easing.OutElastic; easing.amplitude: 1; easing.period: 0.6 }
            }
        }
        // One scale for both directions.
        Binding { target: tongueScale; property: "yScale"; value: tongueScale.xScale }
    }

    Connections {
        target: globe
        function onTongueTapsChanged() {
            tongueTurn.angle = 0
            tongueScale.xScale = 1
            wiggling.restart()
        }
    }

    DragHandler {
        id: drag
        target: null
        dragThreshold: 2
        property point lastPosition
        property vector2d lastVelocity
        onTranslationChanged: {
            if (active)
                globe.dragChanged(translation.x, translation.y)
        }
        onCentroidChanged: {
            if (active) {
                lastPosition = centroid.position
                lastVelocity = centroid.velocity
            }
        }
        onActiveChanged: {
            if (!active)
                globe.dragEnded(lastPosition, Qt.point(lastVelocity.x, lastVelocity.y))
        }
    }
    TapHandler {
        onTapped: globe.tap(point.position)
    }
}
