import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A capsule button: filled (light capsule, dark label, lighter while pressed) or outlined (no
// fill but a 1-px #333333 ring inside its edge, light label, a dark fill while hovered or
// pressed). The label is 12 medium with an optional glyph 6 before it, 14 in from each side;
// the capsule is at least 30 high, and all of it takes clicks. Nothing is animated.
T.Button {
    id: control

    property bool filled: false
    property string systemImage
    property real glyphSize: 12

    readonly property bool isHovered: hovered
    readonly property color labelColor: filled ? "#111111" : "#f8f8f8"
    readonly property color fillColor: filled ? (down ? "#d4d4d4" : "#f2f2f2")
                                              : (isHovered || down ? "#262626" : "transparent")

    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: Math.max(30, contentItem.implicitHeight + 8)
    leftPadding: 14
    rightPadding: 14
    topPadding: 0
    bottomPadding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font: ShellFont.font(12, Font.Medium)
    containmentMask: ShellRoundedHitShape { item: control; radius: control.height / 2 }

    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6

            ShellGlyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.systemImage !== ""
                name: control.systemImage
                size: control.glyphSize
                color: control.labelColor
                weight: Font.Medium
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: control.text
                font: control.font
                color: control.labelColor
            }
        }
    }

    background: Rectangle {
        radius: height / 2
        color: control.fillColor
        border.width: control.filled ? 0 : 1
        border.color: "#333333"

        ShellFocusRing {
            shown: control.visualFocus
            cornerRadius: height / 2
        }
    }
}
