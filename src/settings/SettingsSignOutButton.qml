import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// "Sign Out" in red on a faint red capsule.
T.Button {
    id: control

    text: qsTr("Sign Out")
    implicitWidth: label.implicitWidth + 32
    implicitHeight: label.implicitHeight + 12
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.name: text

    contentItem: Text {
        id: label
        textFormat: Text.PlainText
        text: control.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Qt.rgba(1, 0.271, 0.227, 0.9)
        font: ShellFont.font(12, Font.DemiBold)
    }
    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(1, 0.271, 0.227, control.down ? 0.18 : 0.1)
        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: parent.radius
        }
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
