import QtQuick
import QtQuick.Layouts
import Vorla.Rating
import Vorla.UiKit

// One of "Don't like", "It's OK" and "Love it" under the card: it fills with its tint as the
// card is dragged its way and flashes when its key is pressed.
RatingControlStyle {
    id: control

    property string symbol
    property string key
    property real flashScale: 1

    bordered: true
    help: text + " (" + key + ")"
    implicitHeight: Math.max(44, label.implicitHeight + 16)
    containmentMask: ShellRoundedHitShape { item: control; radius: 11 }
    transform: Scale {
        origin.x: control.width / 2
        origin.y: control.height / 2
        xScale: control.flashScale
        yScale: control.flashScale
    }

    contentItem: Item {
        implicitHeight: label.implicitHeight
        implicitWidth: label.implicitWidth + 24
        RowLayout {
            id: label
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 7
            ShellGlyph {
                Layout.preferredWidth: 16
                name: control.symbol
                size: 14
                weight: Font.Medium
                color: control.tint
            }
            Text {
                textFormat: Text.PlainText
                text: control.text
                color: ShellPalette.primaryText
                font: ShellFont.font(13, Font.Medium)
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.minimumWidth: 2
            }
            RatingKeycap {
                key: control.key
            }
        }
    }
}
