import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.Reference
import Vorla.ReferenceUi
import Vorla.UiKit

// The Discussion tab: the public comments of the design, oldest first, the error line and the
// composer. Return in the composer posts; the list follows new comments to its end.
Item {
    id: root

    property ReferenceStore store
    readonly property alias composer: composer
    readonly property alias rows: rows

    DiscussionComposer {
        id: composer
        store: root.store
    }
    ReferenceCommentRows {
        id: rows
        store: root.store
    }

    Text {
        id: header
        x: 20
        y: 18
        text: "Public discussion"
        color: "#888888"
        font: ShellFont.font(12.5)
    }

    ListView {
        id: list
        objectName: "commentList"
        x: 20
        y: header.y + header.height + 8
        width: root.width - 40
        height: (errorLine.visible ? errorLine.y : composerBox.y - 16) - y
        clip: true
        spacing: 18
        topMargin: 8
        bottomMargin: 8
        model: rows
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: true
        activeFocusOnTab: true
        delegate: ReferenceCommentRow {
            width: list.width
            store: root.store
        }
        add: Transition {
            enabled: !MotionPreference.reduceMotion
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        }
        remove: Transition {
            enabled: !MotionPreference.reduceMotion
            NumberAnimation { property: "opacity"; to: 0; duration: 200; easing.type: Easing.OutCubic }
        }
        onCountChanged: if (count > 0) Qt.callLater(list.positionViewAtEnd)

        ShellSpinner {
            objectName: "commentsSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            width: 16
            height: 16
            visible: rows.showsSpinner
        }
        ReferenceEmptyState {
            objectName: "commentsEmpty"
            width: list.width
            visible: rows.showsEmptyState
            icon: "bubble.left"
            title: "No comments yet"
            message: "What stands out to you?"
        }
    }

    Text {
        id: errorLine
        objectName: "commentsError"
        x: 20
        width: root.width - 40
        y: composerBox.y - 16 - 6 - height
        visible: rows.errorText !== ""
        textFormat: Text.PlainText
        text: rows.errorText
        color: "#ff8a80"
        font: ShellFont.font(12)
        wrapMode: Text.Wrap
    }

    Rectangle {
        id: composerBox
        objectName: "composer"
        x: 16
        width: root.width - 32
        y: root.height - 16 - height
        height: composerColumn.implicitHeight + 19
        radius: 18
        color: "#1f1f1f"
        border.width: 1
        border.color: field.activeFocus ? "#3a3a3a" : "#2a2a2a"

        MouseArea {
            anchors.fill: parent
            onClicked: field.forceActiveFocus()
        }

        Column {
            id: composerColumn
            x: 14
            y: 11
            width: parent.width - 22
            spacing: 8

            // One line up to six, then it scrolls.
            Flickable {
                id: fieldScroll
                width: parent.width
                height: Math.min(field.implicitHeight, sixLines.height * 6)
                contentHeight: field.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                FontMetrics { id: sixLines; font: field.font }
                ShellTextArea {
                    id: field
                    objectName: "commentField"
                    width: fieldScroll.width
                    placeholderText: "Add a comment…"
                    text: composer.text
                    color: "#d8d8d8"
                    onTextChanged: composer.text = text
                    Keys.onReturnPressed: event => {
                        if (event.modifiers & Qt.ShiftModifier) {
                            event.accepted = false
                            return
                        }
                        composer.startPost()
                    }
                    Keys.onEnterPressed: composer.startPost()
                }
            }

            Item {
                width: parent.width
                height: 28

                T.AbstractButton {
                    id: momentChip
                    objectName: "momentChip"
                    visible: composer.offersMoment
                    anchors.verticalCenter: parent.verticalCenter
                    height: 26
                    implicitWidth: chipRow.implicitWidth + 16
                    hoverEnabled: true
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: composer.momentLabel
                    Accessible.checked: composer.attachMoment
                    onClicked: composer.attachMoment = !composer.attachMoment
                    background: Rectangle {
                        radius: 8
                        color: composer.attachMoment ? "#2f2f2f" : "transparent"
                    }
                    contentItem: Item {
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 5
                            ShellGlyph {
                                anchors.verticalCenter: parent.verticalCenter
                                name: composer.attachMoment ? "checkmark" : "paperclip"
                                size: 10.5
                                weight: Font.Medium
                                color: composer.attachMoment ? "#f8f8f8" : "#888888"
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: composer.momentLabel
                                color: composer.attachMoment ? "#f8f8f8" : "#888888"
                                font: ShellFont.font(11.5)
                            }
                        }
                    }
                    ShellTooltip {
                        text: "Link your comment to this moment in the clip"
                        isHovered: momentChip.hovered
                    }
                }

                T.AbstractButton {
                    id: postButton
                    objectName: "postButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    enabled: composer.canPost
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "Post comment"
                    onClicked: composer.startPost()
                    background: Rectangle {
                        radius: 14
                        color: postButton.enabled ? "#f2f2f2" : "#2a2a2a"
                    }
                    contentItem: Item {
                        ShellGlyph {
                            anchors.centerIn: parent
                            name: "arrow.up"
                            size: 12
                            weight: Font.DemiBold
                            color: postButton.enabled ? "#111111" : "#888888"
                        }
                    }
                    ShellTooltip {
                        text: "Post comment"
                        isHovered: postButton.hovered
                    }
                }
            }
        }
    }
}
