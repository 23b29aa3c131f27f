import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.ReferenceUi
import Vorla.Community

// One notification: avatar or kind tile with its badge, the sentence, a comment's preview, the
// time, the follow-back button or the design's thumbnail, and the unread dot. A click anywhere
// but the avatar, the name and the button opens the notification.
Item {
    id: root

    required property InboxRowPresenter row
    // Whether the row opens or closes its card (its highlight then follows the card's corners).
    property bool roundTop: false
    property bool roundBottom: false
    property bool isHovered: rowArea.containsMouse
    property bool isPersonHovered: avatarArea.containsMouse || nameArea.containsMouse

    implicitWidth: 560
    implicitHeight: layout.implicitHeight + 2 * 13
    objectName: "inboxRow-" + row.itemID
    Accessible.role: Accessible.ListItem

    NotificationCardSegment {
        anchors.fill: parent
        roundTop: root.roundTop
        roundBottom: root.roundBottom
        color: root.isHovered && root.row.clickable ? Qt.rgba(1, 1, 1, 0.035)
               : !root.row.isRead ? Qt.rgba(1, 1, 1, 0.02) : "transparent"
    }

    MouseArea {
        id: rowArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.row.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.row.tap()
    }

    RowLayout {
        id: layout
        x: 16
        y: 13
        width: root.width - 32
        spacing: 14

        // The avatar or kind tile, with the kind's badge at its bottom-right.
        Item {
            id: leading
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 36
            implicitHeight: 36

            Rectangle {
                anchors.fill: parent
                radius: 18
                visible: root.row.showsKindTile
                color: Qt.rgba(1, 1, 1, 0.07)

                Text {
                    anchors.centerIn: parent
                    visible: root.row.tileEmoji !== ""
                    textFormat: Text.PlainText
                    text: root.row.tileEmoji
                    font: ShellFont.font(17)
                }
                ShellGlyph {
                    anchors.centerIn: parent
                    visible: root.row.tileEmoji === ""
                    name: root.row.kindIcon
                    size: 13
                    color: "#888888"
                }
            }

            ReferenceAvatar {
                anchors.fill: parent
                visible: !root.row.showsKindTile
                person: root.row.actor
                size: 36
            }

            Rectangle {
                objectName: "kindBadge"
                visible: root.row.showsBadge
                width: 16
                height: 16
                radius: 8
                x: parent.width - width + 3
                y: parent.height - height + 3
                color: root.row.badgeColor
                border.width: 2
                border.color: "#181818"

                ShellGlyph {
                    anchors.centerIn: parent
                    name: root.row.kindIcon
                    size: 7.5
                    weight: Font.Bold
                    color: root.row.badgeGlyphColor
                }
            }

            MouseArea {
                id: avatarArea
                anchors.fill: parent
                enabled: root.row.opensProfile
                visible: enabled
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                Accessible.role: Accessible.Button
                Accessible.name: root.row.profileAccessibleName
                onClicked: root.row.openProfile()

                ShellTooltip {
                    text: root.row.profileHelp
                    isHovered: avatarArea.containsMouse && text !== ""
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.alignment: Qt.AlignVCenter
            Layout.minimumWidth: 0
            spacing: 3

            Item {
                Layout.fillWidth: true
                // At most two lines of the sentence.
                implicitHeight: Math.min(headline.contentHeight, 2 * headlineMetrics.lineSpacing)
                clip: true

                FontMetrics {
                    id: headlineMetrics
                    font: headline.font
                }

                Text {
                    id: headline
                    objectName: "inboxHeadline"
                    width: parent.width
                    text: root.isPersonHovered ? root.row.hoveredHeadlineText : root.row.headlineText
                    textFormat: Text.RichText
                    font: ShellFont.font(13.5)
                    wrapMode: Text.Wrap
                }

                // Covers the name that starts the sentence, so that clicking it opens the profile.
                Text {
                    id: nameLabel
                    visible: root.row.opensProfile
                    textFormat: Text.PlainText
                    text: root.row.actorLabel
                    font: ShellFont.font(13.5, Font.Medium)
                    color: "transparent"
                    width: Math.min(implicitWidth, parent.width)
                    elide: Text.ElideRight

                    MouseArea {
                        id: nameArea
                        anchors.fill: parent
                        enabled: root.row.opensProfile
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        Accessible.role: Accessible.Button
                        Accessible.name: root.row.profileAccessibleName
                        onClicked: root.row.openProfile()

                        ShellTooltip {
                            text: root.row.profileHelp
                            isHovered: nameArea.containsMouse && text !== ""
                        }
                    }
                }
            }

            Text {
                Layout.fillWidth: true
                visible: text !== ""
                textFormat: Text.PlainText
                text: root.row.commentPreview
                color: "#888888"
                font: ShellFont.font(12.5)
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            Text {
                objectName: "inboxFollowNote"
                Layout.fillWidth: true
                visible: text !== ""
                textFormat: Text.PlainText
                text: root.row.followNote
                color: "#888888"
                font: ShellFont.font(12.5)
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "inboxTime"
                textFormat: Text.PlainText
                // Moves on with the time while the page is open.
                text: {
                    ShellDateFormat.now
                    return ShellDateFormat.namedAbbreviated(root.row.createdAt)
                }
                color: "#888888"
                font: ShellFont.font(11.5)
            }
        }

        Item { Layout.minimumWidth: 8; Layout.fillWidth: false; implicitWidth: 8 }

        ShellButton {
            objectName: "followBackButton"
            visible: root.row.accessory === InboxRowPresenter.Accessory.Follow
            text: root.row.followTitle
            kind: root.row.followSecondary ? ShellButtonStyle.Secondary : ShellButtonStyle.Primary
            enabled: root.row.followEnabled
            onClicked: root.row.follow()
        }

        Rectangle {
            objectName: "inboxThumbnail"
            visible: root.row.accessory === InboxRowPresenter.Accessory.Thumbnail
            implicitWidth: 64
            implicitHeight: 48
            radius: 8
            color: "#262626"
            clip: true

            StorageImageOrPlaceholder {
                anchors.fill: parent
                url: parent.visible ? root.row.thumbnailURL : ""
                maxPixelSize: 200
                cornerRadius: 8
            }
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.08)
            }
        }

        Rectangle {
            objectName: "unreadDot"
            implicitWidth: 7
            implicitHeight: 7
            radius: 3.5
            color: "#4587ec"
            opacity: root.row.isRead ? 0 : 1

            MouseArea {
                id: dotArea
                anchors.fill: parent
                anchors.margins: -4
                hoverEnabled: true
                acceptedButtons: Qt.NoButton
            }
            ShellTooltip {
                text: root.row.unreadHelp
                isHovered: dotArea.containsMouse && text !== ""
            }
        }
    }
}
