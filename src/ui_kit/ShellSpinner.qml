import QtQuick
import Vorla.Core
import Vorla.UiKit

// An indeterminate progress spinner: eight spokes fading round the circle, turning in steps
// while `running` (standing still when the desktop asks for less motion). Small is 16 across.
Item {
    id: root

    property color color: ShellForeground.color
    property bool running: visible

    implicitWidth: 16
    implicitHeight: 16
    Accessible.role: Accessible.Indicator
    Accessible.name: qsTr("In progress")

    Item {
        id: wheel
        anchors.centerIn: parent
        width: Math.min(root.width, root.height)
        height: width

        Repeater {
            model: 8

            Rectangle {
                required property int index

                x: (wheel.width - width) / 2
                y: 0
                width: Math.max(1.5, wheel.width * 0.11)
                height: wheel.height * 0.3
                radius: width / 2
                color: root.color
                opacity: 1 - index * 0.1
                transform: Rotation {
                    origin.x: width / 2
                    origin.y: wheel.height / 2
                    angle: -index * 45
                }
            }
        }

        RotationAnimator on rotation {
            running: root.running && !MotionPreference.reduceMotion
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
