import QtQuick
import Vorla.UiKit

// The detail column at the trailing edge of the main column, 400 wide: a "Details" header
// with its close button over the detail page.
Item {
    id: panel

    property Component content
    signal close()

    implicitWidth: 400

    ShellShadow {
        x: card.x - 6
        y: card.y
        width: card.width
        height: card.height
        cornerRadius: 12
        blur: 28
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: 10
        radius: 12
        color: "#181818"
        border.width: 1
        border.color: "#2c2c2c"
        clip: true

        Column {
            anchors.fill: parent
            anchors.margins: 1

            Item {
                width: parent.width
                height: 44
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Details"
                    color: "#888888"
                    font: ShellFont.font(13, Font.Medium)
                }
                ShellIconButton {
                    objectName: "closeDetailsButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    systemImage: "xmark"
                    help: "Close details"
                    size: 12
                    tooltipPlacement: ShellTooltipPlacement.BelowTrailing
                    onClicked: panel.close()
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                color: "#282828"
            }
            Loader {
                width: parent.width
                height: parent.height - 45
                sourceComponent: panel.content
            }
        }
    }
}
