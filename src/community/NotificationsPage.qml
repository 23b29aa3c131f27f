import QtQuick
import QtQuick.Controls
import Vorla.UiKit
import Vorla.Community

// The signed-in user's notifications under day headings, newest first, with "Mark all as read"
// and "Find people". Loads the inbox each time it is shown.
Rectangle {
    id: root

    property alias inbox: pageModel.inbox
    readonly property alias pageModel: pageModel
    readonly property real columnWidth: Math.min(760, width) - 80

    color: "#181818"
    objectName: "NotificationsPage"

    NotificationsPageModel {
        id: pageModel
    }

    Component.onCompleted: pageModel.load()

    ListView {
        id: list
        objectName: "notificationsList"
        anchors.fill: parent
        model: pageModel.rows
        reuseItems: true
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        header: Item {
            width: list.width
            height: headerColumn.implicitHeight + 34

            Column {
                id: headerColumn
                x: (parent.width - root.columnWidth) / 2
                y: 34
                width: root.columnWidth

                ShellPageIntro {
                    width: parent.width
                    title: "Notifications"
                    actions: [
                        ShellButton {
                            objectName: "markAllReadButton"
                            visible: pageModel.showsMarkAll
                            text: "Mark all as read"
                            systemImage: "checkmark"
                            kind: ShellButtonStyle.Secondary
                            onClicked: pageModel.markAllRead()
                        },
                        ShellButton {
                            objectName: "findPeopleButton"
                            text: "Find people"
                            systemImage: "person.badge.plus"
                            kind: ShellButtonStyle.Secondary
                            onClicked: pageModel.findPeople()
                        }
                    ]
                }

                Loader {
                    width: parent.width
                    active: pageModel.contentState !== NotificationsPageModel.ContentState.Groups
                    visible: active
                    sourceComponent: pageModel.contentState === NotificationsPageModel.ContentState.Loading ? skeleton
                                     : pageModel.contentState === NotificationsPageModel.ContentState.Error ? loadFailed : noNotifications
                }
            }
        }

        section.property: "dayTitle"
        section.delegate: Item {
            required property string section
            readonly property bool first: section === pageModel.rows.firstDayTitle

            width: list.width
            height: (first ? 0 : 30) + title.implicitHeight + 8

            Text {
                id: title
                objectName: "dayTitle-" + parent.section
                x: (parent.width - root.columnWidth) / 2 + 4
                y: parent.first ? 0 : 30
                textFormat: Text.PlainText
                text: parent.section
                color: "#888888"
                font: ShellFont.font(12.5, Font.Medium)
                Accessible.role: Accessible.Heading
            }
        }

        delegate: Item {
            id: entry

            required property InboxRowPresenter row
            required property bool firstInDay
            required property bool lastInDay

            width: list.width
            height: card.height

            NotificationCardSegment {
                id: card
                x: (parent.width - root.columnWidth) / 2
                width: root.columnWidth
                height: divider.height + inboxRow.height
                roundTop: entry.firstInDay
                roundBottom: entry.lastInDay
                color: Qt.rgba(1, 1, 1, 0.04)

                Rectangle {
                    id: divider
                    width: parent.width
                    height: entry.firstInDay ? 0 : 1
                    color: "#282828"
                }

                InboxRow {
                    id: inboxRow
                    y: divider.height
                    width: parent.width
                    height: implicitHeight
                    row: entry.row
                    roundTop: entry.firstInDay
                    roundBottom: entry.lastInDay
                }
            }
        }

        footer: Item { width: list.width; height: 64 }
    }

    Component {
        id: skeleton

        NotificationCardSegment {
            objectName: "notificationsSkeleton"
            height: 5 * 64 + 4
            roundTop: true
            roundBottom: true
            color: Qt.rgba(1, 1, 1, 0.04)

            Column {
                width: parent.width

                Repeater {
                    model: 5

                    Column {
                        required property int index
                        width: parent.width

                        Rectangle {
                            visible: index > 0
                            width: parent.width
                            height: 1
                            color: "#282828"
                        }
                        Item {
                            width: parent.width
                            height: 64

                            Row {
                                x: 16
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 14

                                Rectangle { width: 36; height: 36; radius: 18; color: Qt.rgba(1, 1, 1, 0.06) }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 7
                                    Rectangle { width: 240; height: 9; radius: 4.5; color: Qt.rgba(1, 1, 1, 0.06) }
                                    Rectangle { width: 70; height: 8; radius: 4; color: Qt.rgba(1, 1, 1, 0.04) }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: loadFailed

        ShellEmptyState {
            objectName: "notificationsLoadError"
            icon: "wifi.slash"
            title: "Notifications didn’t load"
            message: pageModel.loadError
            actions: [
                ShellButton {
                    objectName: "tryAgainButton"
                    text: "Try again"
                    kind: ShellButtonStyle.Secondary
                    onClicked: pageModel.load()
                }
            ]
        }
    }

    Component {
        id: noNotifications

        ShellEmptyState {
            objectName: "noNotificationsState"
            icon: "bell"
            title: "No notifications yet"
            message: "When someone saves your screenshots, follows you, or comments on your work, it’ll show up here."
            actions: [
                ShellButton {
                    objectName: "emptyFindPeopleButton"
                    text: "Find people"
                    kind: ShellButtonStyle.Secondary
                    onClicked: pageModel.findPeople()
                }
            ]
        }
    }
}
