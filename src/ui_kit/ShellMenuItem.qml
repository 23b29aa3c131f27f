import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// One entry of a ShellMenu: a check mark while `checked`, an optional glyph and the text.
T.MenuItem {
    id: item

    property string systemImage

    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    implicitHeight: 26
    leftPadding: 8
    rightPadding: 14
    hoverEnabled: true
    font: ShellFont.font(12.5)

    Accessible.role: Accessible.MenuItem
    Accessible.name: text

    contentItem: Item {
        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Item {
                width: 12
                height: 12
                anchors.verticalCenter: parent.verticalCenter

                ShellGlyph {
                    anchors.centerIn: parent
                    visible: item.checked
                    name: "checkmark"
                    size: 11
                    weight: Font.DemiBold
                    color: item.highlighted ? ShellPalette.white : ShellPalette.bodyText
                }
            }

            ShellGlyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: item.systemImage !== ""
                name: item.systemImage
                size: 12
                color: item.highlighted ? ShellPalette.white : ShellPalette.bodyText
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: item.text
                font: item.font
                color: item.highlighted ? ShellPalette.white : ShellPalette.bodyText
            }
        }
    }

    background: Rectangle {
        radius: 5
        color: item.highlighted ? ShellPalette.accent : "transparent"
    }
}
