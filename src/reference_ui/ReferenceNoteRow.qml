import QtQuick
import QtQuick.Templates as T
import Vorla.Reference
import Vorla.ReferenceUi
import Vorla.UiKit

// One annotation of the list: its pin badge (when it has a point) and caption over its body.
// A click selects it; hovering lights its pin on the stage. Right-click: "Edit" and "Delete".
T.AbstractButton {
    id: root

    property ReferenceStore store
    property ReferenceNoteRows noteRows
    required property var noteID
    required property string body
    required property int number
    required property string caption
    required property bool isActive
    required property bool isBadgeActive
    required property bool hasBadge

    implicitHeight: card.implicitHeight + 24
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.ListItem
    Accessible.name: caption + ": " + body

    onHoveredChanged: {
        if (hovered)
            noteRows.hoverEntered(noteID)
        else
            noteRows.hoverLeft(noteID)
    }
    onClicked: store.selectNoteWithID(noteID)

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }

    background: Rectangle {
        radius: 10
        color: root.isActive ? "#262626" : (root.hovered ? "#202020" : "transparent")
        ShellFocusRing { shown: root.visualFocus; cornerRadius: 10 }
    }

    contentItem: Item {
        Column {
            id: card
            x: 12
            y: 12
            width: root.width - 24
            spacing: 4

            Row {
                spacing: 6
                Item {
                    visible: root.hasBadge
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    ReferencePin {
                        anchors.centerIn: parent
                        scale: 0.75
                        label: String(root.number)
                        isActive: root.isBadgeActive
                    }
                }
                Text {
                    objectName: "noteCaption"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.caption
                    color: "#888888"
                    font: ShellFont.font(11.5)
                }
            }
            Text {
                objectName: "noteBody"
                width: parent.width
                textFormat: Text.PlainText
                text: root.body
                color: "#d8d8d8"
                font: ShellFont.font(13)
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                lineHeightMode: Text.FixedHeight
                lineHeight: fontMetrics.height + 2
                FontMetrics { id: fontMetrics; font: ShellFont.font(13) }
            }
        }
    }

    ShellMenu {
        id: menu
        ShellMenuItem {
            text: "Edit"
            onTriggered: {
                root.store.selectNoteWithID(root.noteID)
                root.store.editSelectedNote()
            }
        }
        ShellMenuItem {
            text: "Delete"
            isDestructive: true
            onTriggered: root.store.startDeleteNote(root.noteID)
        }
    }
}
