import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A plain text button: its words and nothing behind them (optionally underlined).
T.AbstractButton {
    id: control

    property color color: ShellPalette.mutedText
    property real textSize: 12.5
    property bool underline: false

    implicitWidth: label.implicitWidth
    implicitHeight: Math.max(20, label.implicitHeight + 4)
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Text {
        id: label
        textFormat: Text.PlainText
        text: control.text
        color: control.color
        font: ShellFont.font(control.textSize)
        verticalAlignment: Text.AlignVCenter
        opacity: control.down ? 0.7 : 1

        Rectangle {
            visible: control.underline
            x: 0
            y: label.height / 2 + label.contentHeight / 2
            width: label.contentWidth
            height: 1
            color: control.color
        }
    }
}
