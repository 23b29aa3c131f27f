import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.Rating
import Vorla.UiKit

// The button of the rating screen and the rating history: a quiet rounded surface that
// brightens under the pointer, dips when pressed, may carry an outline and fills with `tint`
// in proportion to `progress`. The label is the button's contentItem; the caller sizes it.
T.Button {
    id: control

    property color tint: ShellPalette.primaryText
    property real progress: 0
    property bool bordered: false
    property string help
    property bool reduceMotion: MotionPreference.reduceMotion
    readonly property RatingControlLook look: controlLook

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    opacity: controlLook.opacity
    scale: controlLook.scale
    Accessible.name: text

    Behavior on scale {
        enabled: !control.reduceMotion
        SpringAnimation { spring: 6; damping: 0.85; epsilon: 0.001 }
    }

    RatingControlLook {
        id: controlLook
        pressed: control.down
        hovered: control.hovered
        enabled: control.enabled
        bordered: control.bordered
        progress: control.progress
        reduceMotion: control.reduceMotion
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: controlLook.baseRadius
            color: Qt.rgba(1, 1, 1, controlLook.baseOpacity)
            Behavior on color {
                enabled: !control.reduceMotion
                ColorAnimation { duration: 160; easing.type: Easing.OutQuad }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: controlLook.tintRadius
            color: Qt.rgba(control.tint.r, control.tint.g, control.tint.b, controlLook.tintOpacity)
            Behavior on color {
                enabled: !control.reduceMotion
                ColorAnimation { duration: 120; easing.type: Easing.OutQuad }
            }
        }
        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: controlLook.baseRadius
        }
    }

    // The outline lies over the label.
    Rectangle {
        anchors.fill: parent
        z: 2
        visible: controlLook.outlineVisible
        radius: controlLook.tintRadius
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(control.tint.r, control.tint.g, control.tint.b, controlLook.outlineOpacity)
    }

    ShellTooltip {
        text: control.help
        isHovered: control.hovered
    }
}
