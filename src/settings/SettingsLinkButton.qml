import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A plain text button of the settings: blue (or `textColor`) while enabled, grey while not,
// with an optional glyph after the text.
T.Button {
    id: control

    property string systemImage
    property real textSize: 12
    property color textColor: "#0a84ff"

    implicitWidth: contentItem.implicitWidth
    implicitHeight: contentItem.implicitHeight + 4
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.name: text

    contentItem: Row {
        spacing: 4
        Text {
            id: label
            textFormat: Text.PlainText
            text: control.text
            color: control.enabled ? control.textColor : ShellPalette.tertiaryText
            font: ShellFont.font(control.textSize, Font.Medium)
        }
        ShellGlyph {
            visible: control.systemImage !== ""
            anchors.verticalCenter: label.verticalCenter
            name: control.systemImage
            size: control.textSize - 1
            color: label.color
        }
    }
    background: ShellFocusRing {
        shown: control.visualFocus
        cornerRadius: 4
    }

    HoverHandler { cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
}
