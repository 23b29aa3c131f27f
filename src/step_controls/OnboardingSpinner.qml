import QtQuick
import Vorla.Core
import Vorla.StepControls

// A small progress spinner: eight dots fading round a circle. It stands still while the
// desktop asks for reduced motion.
Item {
    id: root

    property color color: OnboardingPalette.primaryText
    property real size: 16

    implicitWidth: size
    implicitHeight: size

    Accessible.role: Accessible.Indicator
    Accessible.name: qsTr("Loading")

    Item {
        id: wheel
        anchors.fill: parent

        Repeater {
            model: 8
            Rectangle {
                required property int index
                x: (wheel.width - width) / 2 + Math.sin(index * Math.PI / 4) * (root.size / 2 - width)
                y: (wheel.height - height) / 2 - Math.cos(index * Math.PI / 4) * (root.size / 2 - height)
                width: Math.max(2, root.size / 6)
                height: width
                radius: width / 2
                color: root.color
                opacity: 0.2 + 0.8 * index / 7
                antialiasing: true
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: root.visible && !MotionPreference.reduceMotion
        }
    }
}
