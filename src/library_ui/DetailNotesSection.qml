import QtQuick
import QtQuick.Templates as T
import Vorla.Core
import Vorla.UiKit
import Vorla.LibraryUi

// The note and the tags, kept in the working copy, and "Save changes" while anything differs
// from the saved design.
Column {
    id: section

    required property SampleDetailEditor editor

    spacing: 12

    DetailSectionTitle {
        text: "Details"
    }

    GroupedSectionStyle {
        width: parent.width
        implicitHeight: card.implicitHeight + 4

        Column {
            id: card
            width: parent.width

            Column {
                width: parent.width
                topPadding: 14
                bottomPadding: 14
                spacing: 8

                Text {
                    text: "Notes"
                    color: ShellPalette.white
                    font: ShellFont.font(13, Font.Medium)
                }
                Rectangle {
                    width: parent.width
                    height: noteScroller.height
                    radius: 8
                    color: ShellPalette.quaternaryFill

                    FontMetrics {
                        id: noteMetrics
                        font: noteField.font
                    }
                    // One to five lines high; a longer note scrolls.
                    Flickable {
                        id: noteScroller
                        width: parent.width
                        height: Math.min(noteField.implicitHeight, noteField.lineHeight * 5 + 12)
                        contentWidth: width
                        contentHeight: noteField.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true

                        T.TextArea.flickable: ShellTextArea {
                            id: noteField
                            objectName: "noteField"
                            readonly property real lineHeight: noteMetrics.height
                            leftPadding: 10
                            rightPadding: 10
                            topPadding: 6
                            bottomPadding: 6
                            placeholderText: "What do you like about this?"
                            text: section.editor.note
                            onTextChanged: if (text !== section.editor.note) section.editor.note = text
                        }
                    }
                }
            }

            DetailCardDivider {}

            Column {
                width: parent.width
                topPadding: 14
                bottomPadding: 14
                spacing: 8

                Text {
                    text: "Tags"
                    color: ShellPalette.white
                    font: ShellFont.font(13, Font.Medium)
                }
                Flow {
                    objectName: "tagChips"
                    width: parent.width
                    spacing: 8

                    Repeater {
                        model: section.editor.tags

                        TagPillStyle {
                            id: pill
                            required property string modelData
                            objectName: "tag-" + modelData

                            Row {
                                spacing: 4

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: pill.modelData
                                    textFormat: Text.PlainText
                                    color: ShellPalette.bodyText
                                    font: pill.font
                                }
                                ShellIconButton {
                                    objectName: "removeTag-" + pill.modelData
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 14
                                    height: 14
                                    systemImage: "xmark"
                                    help: "Remove tag"
                                    size: 8
                                    onClicked: section.editor.removeTag(pill.modelData)
                                }
                            }
                        }
                    }

                    Rectangle {
                        width: addRow.implicitWidth + 20
                        height: addRow.implicitHeight + 10
                        radius: height / 2
                        color: "transparent"
                        border.width: 1
                        border.color: ShellPalette.white6

                        Row {
                            id: addRow
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4

                            ShellGlyph {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "plus"
                                size: 9
                                weight: Font.Medium
                                color: ShellPalette.secondaryText
                            }
                            ShellTextField {
                                id: tagField
                                objectName: "addTagField"
                                anchors.verticalCenter: parent.verticalCenter
                                width: 60
                                implicitWidth: 60
                                placeholderText: "Add tag"
                                font: ShellFont.font(10)
                                text: section.editor.newTag
                                onTextEdited: section.editor.newTag = text
                                onAccepted: section.editor.addTag()
                            }
                        }
                    }
                }
            }
        }
    }

    // "Save changes", fading in and out; the button keeps its own dimming while disabled.
    Item {
        objectName: "saveChangesButton"
        width: parent.width
        height: opacity > 0 ? saveButton.height : 0
        visible: opacity > 0
        opacity: section.editor.isDirty ? 1 : 0

        Behavior on opacity {
            enabled: !MotionPreference.reduceMotion
            NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
        }

        ShellButton {
            id: saveButton
            width: parent.width
            height: Math.max(30, implicitHeight)
            text: "Save changes"
            kind: ShellButtonStyle.Primary
            onClicked: section.editor.saveChanges()
        }
    }
}
