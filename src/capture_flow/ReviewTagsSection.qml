import QtQuick
import QtQuick.Templates as T
import Vorla.CaptureFlow
import Vorla.UiKit

// The tags of the token card as chips that each remove their tag, the new-tag field while it
// is open (Return adds the tag and keeps the field open; an empty one closes it) and "Add".
Column {
    id: root

    required property TokenReviewModel review

    topPadding: 12
    bottomPadding: 12
    leftPadding: 16
    rightPadding: 16
    spacing: 8

    Text {
        text: qsTr("Tags")
        color: ShellPalette.tertiaryText
        font: ShellFont.font(12, Font.Medium)
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Flow {
        objectName: "tagFlow"
        width: root.width - root.leftPadding - root.rightPadding
        spacing: 8

        Repeater {
            model: root.review.tags

            TagPillStyle {
                id: chip
                required property string modelData
                objectName: "tag-" + modelData

                Row {
                    spacing: 4

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: chip.modelData
                        color: ShellPalette.bodyText
                        font: chip.font
                    }
                    T.AbstractButton {
                        id: removeButton
                        objectName: "removeTag-" + chip.modelData
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 12
                        implicitHeight: 12
                        focusPolicy: Qt.StrongFocus
                        onClicked: root.review.removeTag(chip.modelData)
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Remove tag %1").arg(chip.modelData)

                        contentItem: ShellGlyph {
                            name: "xmark"
                            size: 8
                            weight: Font.Bold
                            color: removeButton.hovered ? ShellPalette.white : ShellPalette.secondaryText
                        }
                        background: Item {
                            ShellFocusRing {
                                shown: removeButton.visualFocus
                                cornerRadius: 6
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            visible: root.review.isAddingTag
            width: 100
            height: tagField.implicitHeight + 10
            radius: height / 2
            color: ShellPalette.quaternaryFill

            ShellTextField {
                id: tagField
                objectName: "tagField"
                x: 10
                width: parent.width - 20
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: qsTr("tag name")
                color: ShellPalette.white
                font: ShellFont.font(10)
                text: root.review.tagInput
                onTextEdited: root.review.tagInput = text
                Keys.onReturnPressed: event => root.submit(event)
                Keys.onEnterPressed: event => root.submit(event)
            }
        }

        T.AbstractButton {
            id: addButton
            objectName: "addTagButton"
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            leftPadding: 10
            rightPadding: 10
            topPadding: 5
            bottomPadding: 5
            implicitWidth: addRow.implicitWidth + leftPadding + rightPadding
            implicitHeight: addRow.implicitHeight + topPadding + bottomPadding
            opacity: hovered ? 0.85 : 1
            onClicked: root.review.beginAddingTag()
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Add tag")

            contentItem: Row {
                id: addRow
                spacing: 4

                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "plus"
                    size: 9
                    weight: Font.Bold
                    color: ShellPalette.secondaryText
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Add")
                    color: ShellPalette.secondaryText
                    font: ShellFont.font(10)
                }
            }

            background: Rectangle {
                radius: height / 2
                color: "transparent"
                border.width: 1
                border.color: ShellPalette.white6

                ShellFocusRing {
                    shown: addButton.visualFocus
                    cornerRadius: parent.radius
                }
            }
        }
    }

    Connections {
        target: root.review
        function onTagFieldOpened() {
            Qt.callLater(() => tagField.forceActiveFocus())
        }
    }

    function submit(event) {
        event.accepted = true
        review.addTag()
    }
}
