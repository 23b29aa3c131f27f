import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// One row of the app source field's list: an icon box, the title and the subtitle. The label
// lies on white at 6 % while highlighted and at 5 % while the pointer is over it or it is
// pressed. Without an icon address the box shows the link symbol.
T.AbstractButton {
    id: row

    property string title
    property string subtitle
    property url iconURL
    property bool isHighlighted: false
    property bool showsLinkSymbol: iconURL.toString() === ""

    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    implicitHeight: label.implicitHeight + topPadding + bottomPadding
    leftPadding: 8
    rightPadding: 8
    topPadding: 6
    bottomPadding: 6
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    Accessible.role: Accessible.Button
    Accessible.name: title

    background: Rectangle {
        radius: 8
        color: row.isHighlighted ? ShellPalette.white6
               : (row.hovered || row.down) ? ShellPalette.white5 : "transparent"
    }

    contentItem: Row {
        id: label
        spacing: 10

        Rectangle {
            width: 30
            height: 30
            radius: 7
            color: ShellPalette.white5
            anchors.verticalCenter: parent.verticalCenter

            ShellGlyph {
                anchors.centerIn: parent
                visible: row.showsLinkSymbol
                name: "link"
                size: 12
                color: "#888888"
            }
            StorageAsyncImage {
                objectName: "rowIcon"
                anchors.fill: parent
                visible: !row.showsLinkSymbol
                url: row.showsLinkSymbol ? "" : row.iconURL
                maxPixelSize: 60
                cornerRadius: 7

                Rectangle {
                    anchors.fill: parent
                    visible: parent.phase !== StorageAsyncImage.Success
                    radius: 7
                    color: "#262626"
                }
            }
        }
        Column {
            spacing: 1
            width: row.availableWidth - 40
            anchors.verticalCenter: parent.verticalCenter

            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: row.title
                color: "#f8f8f8"
                font: ShellFont.font(13, Font.Medium)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: row.subtitle
                color: "#888888"
                font: ShellFont.font(11.5)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
