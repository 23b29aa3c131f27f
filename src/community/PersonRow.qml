import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.ReferenceUi
import Vorla.Community

// One person of the find-people lists: avatar and names (opening their web profile), why they
// are suggested, the follow button and, for a suggestion, the button that hides it.
Item {
    id: root

    required property PersonRowModel row

    implicitWidth: 560
    implicitHeight: layout.implicitHeight + 24
    objectName: "personRow-" + row.personID

    Rectangle {
        anchors.fill: parent
        color: profileArea.containsMouse ? Qt.rgba(1, 1, 1, 0.025) : "transparent"
    }

    RowLayout {
        id: layout
        x: 16
        y: 12
        width: root.width - 32
        spacing: 12

        Item {
            Layout.fillWidth: true
            implicitHeight: profile.implicitHeight

            RowLayout {
                id: profile
                width: parent.width
                spacing: 12

                ReferenceAvatar {
                    person: root.row.person
                    size: 40
                }

                Column {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: root.row.name
                        color: "#f8f8f8"
                        font: ShellFont.font(13.5, Font.DemiBold)
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        visible: text !== ""
                        textFormat: Text.PlainText
                        text: root.row.handle
                        color: "#888888"
                        font: ShellFont.font(12)
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        visible: text !== ""
                        textFormat: Text.PlainText
                        text: root.row.reason
                        color: "#888888"
                        font: ShellFont.font(12)
                        elide: Text.ElideRight
                    }
                }
            }

            MouseArea {
                id: profileArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.row.openProfile()

                ShellTooltip {
                    text: root.row.profileHelp
                    isHovered: profileArea.containsMouse && text !== ""
                }
            }
        }

        ShellButton {
            objectName: "followButton"
            Layout.minimumWidth: 84
            text: root.row.followTitle
            kind: root.row.followSecondary ? ShellButtonStyle.Secondary : ShellButtonStyle.Primary
            enabled: root.row.followEnabled
            onClicked: root.row.follow()
        }

        ShellIconButton {
            objectName: "hideButton"
            visible: root.row.canHide
            systemImage: "xmark"
            help: "Hide suggestion"
            size: 10.5
            onClicked: root.row.hide()
        }
    }
}
