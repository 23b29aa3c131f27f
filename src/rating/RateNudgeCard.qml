import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.UiKit

// The invitation after a strong reaction to say why, in a design judgment.
T.Button {
    id: root

    property string title

    implicitWidth: 440
    implicitHeight: row.implicitHeight + 20
    text: title
    Accessible.name: title
    hoverEnabled: true

    background: Rectangle {
        radius: 14
        color: ShellPalette.white6
        border.width: 1
        border.color: ShellPalette.white8
    }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 12
            Rectangle {
                implicitWidth: 30
                implicitHeight: 30
                radius: 15
                color: Qt.rgba(0x45 / 255, 0x87 / 255, 0xec / 255, 0.14)
                ShellGlyph {
                    anchors.centerIn: parent
                    name: "text.bubble"
                    size: 13
                    weight: Font.DemiBold
                    color: ShellPalette.accent
                }
            }
            ColumnLayout {
                spacing: 1
                Layout.fillWidth: true
                Text {
                    textFormat: Text.PlainText
                    text: root.title
                    color: ShellPalette.titleText
                    font: ShellFont.font(13, Font.DemiBold)
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("A two-minute Design Judgment sharpens your vorla.")
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(12)
                    elide: Text.ElideRight
                }
            }
            ShellGlyph {
                Layout.leftMargin: 8
                name: "chevron.right"
                size: 11
                weight: Font.DemiBold
                color: ShellPalette.secondaryText
            }
        }
    }
}
