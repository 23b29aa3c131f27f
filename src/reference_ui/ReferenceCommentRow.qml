import QtQuick
import QtQuick.Templates as T
import Vorla.Reference
import Vorla.UiKit

// One comment of the discussion: the author's avatar and name, the relative date, the moment
// it points at (a click jumps there, paused), the selectable body; the user's own comment
// offers its delete button while the pointer is over it. Right-click: "Copy text", and
// "Delete comment" on the user's own.
FocusScope {
    id: root

    property ReferenceStore store
    required property var commentID
    required property string body
    required property string displayName
    required property string authorUsername
    required property url authorAvatarURL
    required property string relativeDate
    required property bool isMine
    required property bool hasAuthor
    required property bool hasMoment
    required property string momentText
    required property var timestampMs
    required property string accessibleText

    implicitHeight: Math.max(hasAuthor ? 26 : 0, lines.implicitHeight)
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: accessibleText

    HoverHandler { id: hover }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }

    ReferenceAvatar {
        id: avatar
        visible: root.hasAuthor
        size: 26
        person: ({ displayLabel: root.displayName, avatarURL: root.authorAvatarURL })
    }

    Column {
        id: lines
        x: root.hasAuthor ? 36 : 0
        width: root.width - x
        spacing: 4

        Item {
            width: parent.width
            height: Math.max(nameLink.implicitHeight, deleteButton.visible ? 20 : 0)
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                ProfileLink {
                    id: nameLink
                    objectName: "commentAuthor"
                    name: root.displayName
                    username: root.authorUsername
                    fontSize: 12.5
                }
                Text {
                    objectName: "commentDate"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.relativeDate
                    color: "#888888"
                    font: ShellFont.font(11.5)
                }
            }
            ShellIconButton {
                id: deleteButton
                objectName: "deleteComment"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                visible: root.isMine && (hover.hovered || root.activeFocus)
                systemImage: "trash"
                size: 11
                help: "Delete comment"
                onClicked: root.store.startDeleteComment(root.commentID)
            }
        }

        T.AbstractButton {
            id: moment
            objectName: "commentMoment"
            visible: root.hasMoment
            height: 20
            implicitWidth: momentRow.implicitWidth + 14
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: "Jump to this moment, " + root.momentText
            onClicked: root.store.playback.seek(Number(root.timestampMs), true)
            background: Rectangle {
                radius: height / 2
                color: "#2a2a2a"
            }
            contentItem: Item {
                Row {
                    id: momentRow
                    anchors.centerIn: parent
                    spacing: 4
                    ShellGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "play.fill"
                        size: 7
                        color: "#d8d8d8"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: root.momentText
                        color: "#d8d8d8"
                        font: ShellFont.font(11, Font.Medium)
                    }
                }
            }
            ShellTooltip {
                text: "Jump to this moment"
                isHovered: moment.hovered
            }
        }

        TextEdit {
            objectName: "commentBody"
            width: parent.width
            text: root.body
            color: "#d8d8d8"
            font: ShellFont.font(13)
            wrapMode: TextEdit.Wrap
            readOnly: true
            selectByMouse: true
            selectionColor: Qt.rgba(ShellPalette.accent.r, ShellPalette.accent.g, ShellPalette.accent.b, 0.5)
        }
    }

    ShellMenu {
        id: menu
        ShellMenuItem {
            text: "Copy text"
            onTriggered: DesktopActions.copyText(root.body)
        }
        ShellMenuItem {
            text: "Delete comment"
            isDestructive: true
            visible: root.isMine
            height: visible ? implicitHeight : 0
            onTriggered: root.store.startDeleteComment(root.commentID)
        }
    }
}
