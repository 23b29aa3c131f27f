import QtQuick
import Vorla.UiKit
import Vorla.Reference
import Vorla.ReferenceMedia

// The floating card of a private annotation: writing a new one or editing one (hint, field,
// error, Cancel and save), or reading the selected one (moment, body, Delete and Edit), under a
// title and above the privacy footer. Everything comes from the page's store.
Rectangle {
    id: card

    property ReferenceStore store
    property QtObject mcp // the MCPStatusService
    property AlertPresenter alerts

    readonly property bool composing: cardModel.section === ReferenceAnnotationCardModel.Section.Composer
    readonly property bool reading: cardModel.section === ReferenceAnnotationCardModel.Section.Note

    objectName: "annotationCard"
    implicitWidth: 300
    implicitHeight: column.implicitHeight
    radius: 14
    color: ShellPalette.overlayCardFill
    border.width: 1
    border.color: ShellPalette.overlayCardBorder

    ReferenceAnnotationCardModel {
        id: cardModel
        store: card.store
        mcp: card.mcp
        alerts: card.alerts
    }

    onComposingChanged: if (composing) Qt.callLater(() => field.forceActiveFocus())
    Component.onCompleted: if (composing) Qt.callLater(() => field.forceActiveFocus())

    ShellShadow {
        anchors.fill: parent
        z: -1
        cornerRadius: card.radius
        blur: 24
        offsetY: 10
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    Column {
        id: column
        width: parent.width

        // Header.
        Item {
            width: parent.width
            height: 40

            Row {
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 7

                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: cardModel.showsSavedCheck
                    name: "checkmark"
                    size: 11
                    weight: Font.DemiBold
                    color: "#4ade80"
                }
                Text {
                    objectName: "cardTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: cardModel.title
                    color: ShellPalette.titleText
                    font: ShellFont.font(13, Font.DemiBold)
                }
            }
            ReferenceGlyphButton {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                systemImage: "xmark"
                size: 10.5
                side: 22
                weight: Font.DemiBold
                color: ShellPalette.mutedText
                help: "Close"
                onClicked: if (card.store) card.store.dismissNote()
            }
        }
        Rectangle { width: parent.width; height: 1; color: ShellPalette.overlayCardBorder }

        // Writing.
        Column {
            visible: card.composing
            x: 14
            width: parent.width - 28
            topPadding: 14
            bottomPadding: 14
            spacing: 10

            Text {
                objectName: "composerHint"
                width: parent.width
                textFormat: Text.PlainText
                text: cardModel.composerHint
                color: ShellPalette.mutedText
                font: ShellFont.font(12)
                wrapMode: Text.Wrap
            }
            Rectangle {
                readonly property real lineHeight: field.font.pixelSize > 0 ? field.font.pixelSize * 1.25 : 16

                width: parent.width
                height: Math.min(Math.max(field.implicitHeight, lineHeight * 4), lineHeight * 10) + 20
                radius: 10
                color: "#232323"
                border.width: 1
                border.color: field.activeFocus ? Qt.rgba(0x45 / 255, 0x87 / 255, 0xec / 255, 0.6) : "#333333"

                Flickable {
                    id: scroller
                    anchors.fill: parent
                    anchors.margins: 10
                    contentWidth: width
                    contentHeight: field.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    ShellTextArea {
                        id: field
                        objectName: "annotationField"
                        width: scroller.width
                        placeholderText: "What do you like or want to change?"
                        text: card.store ? card.store.noteFocus.composerText : ""
                        onTextChanged: if (card.store && card.store.noteFocus.hasComposer && text !== card.store.noteFocus.composerText)
                                           card.store.noteFocus.composerText = text
                        onCursorRectangleChanged: {
                            if (cursorRectangle.y < scroller.contentY)
                                scroller.contentY = cursorRectangle.y
                            else if (cursorRectangle.y + cursorRectangle.height > scroller.contentY + scroller.height)
                                scroller.contentY = cursorRectangle.y + cursorRectangle.height - scroller.height
                        }
                        Keys.onPressed: event => {
                            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                    && (event.modifiers & Qt.ControlModifier)) {
                                cardModel.save()
                                event.accepted = true
                            }
                        }
                    }
                }
            }
            Text {
                visible: card.store !== null && card.store.notes.error !== ""
                width: parent.width
                textFormat: Text.PlainText
                text: card.store ? card.store.notes.error : ""
                color: ShellPalette.coral
                font: ShellFont.font(11.5)
                wrapMode: Text.Wrap
            }
            Row {
                anchors.right: parent.right
                spacing: 8

                ShellButton {
                    text: "Cancel"
                    kind: ShellButtonStyle.Secondary
                    onClicked: if (card.store) card.store.dismissNote()
                }
                ShellButton {
                    objectName: "saveButton"
                    text: cardModel.saveLabel
                    kind: ShellButtonStyle.Primary
                    enabled: cardModel.canSave
                    onClicked: cardModel.save()
                }
            }
        }

        // Reading the selected note.
        Column {
            visible: card.reading
            x: 14
            width: parent.width - 28
            topPadding: 14
            bottomPadding: 14
            spacing: 10

            Text {
                visible: text !== ""
                textFormat: Text.PlainText
                text: cardModel.noteMoment
                color: ShellPalette.mutedText
                font: ShellFont.figures(11.5, Font.Medium)
            }
            TextEdit {
                objectName: "noteBody"
                width: parent.width
                text: cardModel.noteBody
                color: ShellPalette.bodyText
                font: ShellFont.font(13)
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: true
                selectionColor: Qt.rgba(0x45 / 255, 0x87 / 255, 0xec / 255, 0.5)
            }
            Text {
                visible: cardModel.showsSavedLine
                width: parent.width
                text: "Vorla will use this the next time your profile updates."
                color: ShellPalette.mutedText
                font: ShellFont.font(12)
                wrapMode: Text.Wrap
            }
            Item {
                width: parent.width
                height: Math.max(deleteButton.implicitHeight, editButton.implicitHeight) + 2

                ShellButton {
                    id: deleteButton
                    y: 2
                    text: "Delete"
                    systemImage: "trash"
                    kind: ShellButtonStyle.Destructive
                    onClicked: cardModel.confirmDelete()
                }
                ShellButton {
                    id: editButton
                    y: 2
                    anchors.right: parent.right
                    text: "Edit"
                    systemImage: "pencil"
                    kind: ShellButtonStyle.Secondary
                    onClicked: if (card.store) card.store.editSelectedNote()
                }
            }
        }
        Rectangle { width: parent.width; height: 1; color: ShellPalette.overlayCardBorder }

        // Footer.
        Item {
            width: parent.width
            height: Math.max(36, footerRow.implicitHeight + 8)

            Row {
                id: footerRow
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "lock"
                    size: 10
                    color: ShellPalette.mutedText
                }
                Text {
                    objectName: "footerText"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: cardModel.footerText
                    color: ShellPalette.mutedText
                    font: ShellFont.font(11.5)
                }
                ReferenceTextButton {
                    objectName: "connectMcp"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: cardModel.showsConnect
                    text: "Connect Vorla MCP"
                    textSize: 11.5
                    color: ShellPalette.bodyText
                    underline: true
                    onClicked: cardModel.connectMcp()
                }
            }
        }
    }
}
