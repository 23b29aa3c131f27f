import QtQuick
import Vorla.Core
import Vorla.UiKit

// The indeterminate progress indicator: eight spokes fading round a circle, turning while it
// is visible. `size` is its side (16 small, 32 regular). With reduced motion it stands still.
Item {
    id: root

    property real size: 16
    property color color: ShellPalette.secondaryText

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Animation
    Accessible.name: "Loading"

    Item {
        id: wheel
        anchors.centerIn: parent
        width: root.size
        height: root.size

        Repeater {
            model: 8

            Rectangle {
                id: spoke
                required property int index
                x: (wheel.width - width) / 2
                y: 0
                width: Math.max(1.5, wheel.width * 0.11)
                height: wheel.height * 0.28
                radius: width / 2
                color: root.color
                opacity: 1 - spoke.index * 0.1
                transform: Rotation {
                    origin.x: spoke.width / 2
                    origin.y: wheel.height / 2
                    angle: -spoke.index * 45
                }
            }
        }

        RotationAnimator on rotation {
            running: root.visible && !MotionPreference.reduceMotion
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
