import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.UiKit

// An on/off switch of a settings row. `text` is its name for assistive technology only.
T.Switch {
    id: control

    implicitWidth: 32
    implicitHeight: 18
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checked: checked

    indicator: Rectangle {
        width: 32
        height: 18
        radius: height / 2
        color: control.checked ? ShellPalette.accent : ShellPalette.secondaryButtonFill
        border.width: 1
        border.color: ShellPalette.white8

        Rectangle {
            width: 16
            height: 16
            y: 1
            x: control.checked ? parent.width - width - 1 : 1
            radius: height / 2
            color: ShellPalette.white
            Behavior on x { enabled: !MotionPreference.reduceMotion; NumberAnimation { duration: 120 } }
        }

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: parent.radius
        }
    }
    contentItem: Item {}
}
