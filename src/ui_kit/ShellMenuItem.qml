import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// One entry of a ShellMenu: a check mark while `checked`, an optional glyph, the text and, at
// the trailing end, the text of its keyboard `shortcut` (only shown: the key belongs to whoever
// handles it). At least 26 high, taller when the text is. A destructive entry is red.
T.MenuItem {
    id: item

    property string systemImage
    property string shortcut
    // An entry that destroys something (Delete): its text and glyph in red.
    property bool isDestructive: false

    readonly property color labelColor: item.highlighted ? ShellPalette.white
                                        : item.isDestructive ? ShellPalette.destructive : ShellPalette.bodyText

    implicitWidth: row.implicitWidth + (shortcut !== "" ? 24 + shortcutText.implicitWidth : 0)
                   + leftPadding + rightPadding
    implicitHeight: Math.max(26, row.implicitHeight + 8)
    opacity: enabled ? 1 : 0.45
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
                    color: item.labelColor
                }
            }

            ShellGlyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: item.systemImage !== ""
                name: item.systemImage
                size: 12
                color: item.labelColor
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: item.text
                font: item.font
                color: item.labelColor
            }
        }

        Text {
            id: shortcutText
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            visible: item.shortcut !== ""
            textFormat: Text.PlainText
            text: item.shortcut
            font: item.font
            color: item.highlighted ? ShellPalette.white : ShellPalette.mutedText
        }
    }

    background: Rectangle {
        radius: 5
        color: item.highlighted ? ShellPalette.accent : "transparent"
    }
}
