import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.UiKit

// A labelled on/off switch of the capture panel (the new project's "Public project").
T.Switch {
    id: control

    implicitWidth: indicator.width + spacing + label.implicitWidth
    implicitHeight: Math.max(18, label.implicitHeight + 4)
    spacing: 6
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checked: checked

    indicator: Rectangle {
        width: 26
        height: 15
        y: (control.height - height) / 2
        radius: height / 2
        color: control.checked ? ShellPalette.accent : ShellPalette.secondaryButtonFill
        border.width: 1
        border.color: ShellPalette.white8

        Rectangle {
            width: 13
            height: 13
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

    contentItem: Text {
        id: label
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        color: ShellPalette.bodyText
        font: ShellFont.font(11)
        verticalAlignment: Text.AlignVCenter
    }
}
