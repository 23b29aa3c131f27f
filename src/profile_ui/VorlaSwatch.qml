import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// One colour of the palette: a rounded square of the colour with a faint inner outline, and
// its hex under it ("Copied" for a moment after a click). Clicking emits copyRequested.
T.AbstractButton {
    id: swatch

    property string hex
    property color swatchColor
    property string tooltip
    property bool copied: false

    signal copyRequested()

    readonly property font captionFont: ShellFont.font(10.5)

    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: square.height + 6 + caption.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: tooltip

    onClicked: copyRequested()

    contentItem: Item {
        Rectangle {
            id: square
            width: swatch.width
            height: width
            radius: 10
            color: swatch.swatchColor
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.1)

            ShellFocusRing {
                shown: swatch.visualFocus
                cornerRadius: 10
            }
        }

        Text {
            id: caption
            objectName: "swatchCaption"
            y: square.height + 6
            width: swatch.width
            text: swatch.copied ? qsTr("Copied") : swatch.hex
            textFormat: Text.PlainText
            color: swatch.copied ? ShellPalette.titleText : ShellPalette.mutedText
            font.family: "monospace"
            font.pointSize: swatch.captionFont.pointSize
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    ShellTooltip {
        text: swatch.tooltip
        isHovered: swatch.hovered
    }
}
