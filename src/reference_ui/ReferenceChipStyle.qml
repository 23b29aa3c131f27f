import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A small rounded chip (the context column's tags): the label 12.5 regular, grey and light
// while the pointer is over it, 10 in from each side, on a rounded rectangle at least 28 high
// that darkens while hovered and more while pressed. Nothing is animated.
T.Button {
    id: control

    readonly property bool isHovered: hovered
    readonly property color labelColor: isHovered ? "#f8f8f8" : "#888888"
    readonly property color fillColor: down ? "#303030" : isHovered ? "#2a2a2a" : "#232323"

    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: Math.max(28, contentItem.implicitHeight + 8)
    leftPadding: 10
    rightPadding: 10
    topPadding: 0
    bottomPadding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font: ShellFont.font(12.5)

    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: control.labelColor
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
    }

    background: Rectangle {
        radius: 8
        color: control.fillColor

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: 8
        }
    }
}
