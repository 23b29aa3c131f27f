import QtQuick
import Vorla.UiKit

// One row of the Account page: its label over its value with the action button at the end
// while `editing` is false, else its label over the editor (the row's children). Rows are
// padded 12 above and below and, but for the last, followed by a divider.
Column {
    id: root

    property string label
    property string value
    property color valueColor: ShellPalette.secondaryText
    property string actionText
    property bool editing: false
    property bool divided: true
    default property alias editor: editorColumn.data

    signal action()

    Item {
        width: root.width
        height: 12
    }

    Item {
        objectName: root.objectName + "Display"
        visible: !root.editing
        width: root.width
        height: visible ? Math.max(texts.implicitHeight, actionButton.implicitHeight) : 0

        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - actionButton.width - 8
            spacing: 3
            Text {
                textFormat: Text.PlainText
                text: root.label
                color: ShellPalette.white
                font: ShellFont.font(13, Font.Medium)
            }
            Text {
                objectName: root.objectName + "Value"
                width: parent.width
                textFormat: Text.PlainText
                text: root.value
                color: root.valueColor
                font: ShellFont.font(12)
                elide: Text.ElideRight
            }
        }
        SettingsLinkButton {
            id: actionButton
            objectName: root.objectName + "Action"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.actionText
            onClicked: root.action()
        }
    }

    Column {
        id: editorColumn
        objectName: root.objectName + "Editor"
        visible: root.editing
        width: root.width
        height: visible ? implicitHeight : 0
        spacing: 8
        Text {
            textFormat: Text.PlainText
            text: root.label
            color: ShellPalette.white
            font: ShellFont.font(13, Font.Medium)
        }
    }

    Item {
        width: root.width
        height: 12
    }
    Rectangle {
        visible: root.divided
        width: root.width
        height: 1
        color: ShellPalette.rowSeparator
    }
}
