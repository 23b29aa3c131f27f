import QtQuick
import Vorla.UiKit

// A key chip ("←", "↑", "→", "Z") beside the control it explains; the control carries the label.
// The arrow keys are drawn as arrow glyphs: the monospaced font's arrows are only a few pixels
// tall at this size.
Rectangle {
    id: root

    property string key

    readonly property var arrowGlyphs: ({"←": "arrow.left", "↑": "arrow.up", "→": "arrow.right"})
    readonly property string glyph: arrowGlyphs[key] ?? ""

    implicitWidth: 18
    implicitHeight: 18
    radius: 4
    color: Qt.rgba(1, 1, 1, 0.04)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.06)
    Accessible.ignored: true

    Text {
        objectName: "keycapText"
        anchors.centerIn: parent
        visible: root.glyph === ""
        textFormat: Text.PlainText
        text: root.key
        color: ShellPalette.secondaryText
        font.family: "monospace"
        font.pixelSize: ShellFont.font(10).pixelSize
        font.weight: Font.Medium
    }

    ShellGlyph {
        objectName: "keycapGlyph"
        anchors.centerIn: parent
        visible: root.glyph !== ""
        name: root.glyph
        // The arrow's own box is larger than its ink: 1.3 × the text size draws it as tall as the letters.
        size: Math.round(ShellFont.font(10).pixelSize * 1.3)
        weight: Font.Medium
        color: ShellPalette.secondaryText
    }
}
