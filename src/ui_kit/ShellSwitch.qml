import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.UiKit

// The kit's on/off switch: a rounded track, accent-filled when on, with a white knob. `text`
// names it for assistive technology, and shows beside it when `showsText` is true. `compact`
// draws the smaller track of dense rows and panels.
T.Switch {
    id: control

    property bool showsText: false
    property bool compact: false

    readonly property real trackWidth: compact ? 26 : 32
    readonly property real trackHeight: compact ? 15 : 18

    implicitWidth: showsText ? trackWidth + spacing + label.implicitWidth : trackWidth
    implicitHeight: showsText ? Math.max(trackHeight, label.implicitHeight + 4) : trackHeight
    spacing: 6
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checked: checked

    indicator: Rectangle {
        objectName: "switchTrack"
        width: control.trackWidth
        height: control.trackHeight
        y: (control.height - height) / 2
        radius: height / 2
        color: control.checked ? ShellPalette.accent : ShellPalette.secondaryButtonFill
        border.width: 1
        border.color: ShellPalette.white8
        opacity: control.enabled ? 1 : 0.45

        Rectangle {
            objectName: "switchKnob"
            width: parent.height - 2
            height: width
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
        visible: control.showsText
        leftPadding: control.trackWidth + control.spacing
        textFormat: Text.PlainText
        text: control.text
        color: ShellPalette.bodyText
        font: ShellFont.font(11)
        verticalAlignment: Text.AlignVCenter
    }
}
