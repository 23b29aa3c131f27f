import QtQuick
import QtQuick.Templates as T
import Vorla.Reference
import Vorla.UiKit

// One design on the annotations page: its picture with the pins, its name, owner and age, the
// copy button while it can be opened, and its notes, newest first. `notes` holds
// {id, body, number, date} maps (`number` 0 without a pin, `date` empty on a card of one note).
Column {
    id: card

    property string designID
    property string name
    property string subtitle
    property bool available: false
    property url imageURL
    property var notes: []
    property var pins: []
    property bool copied: false
    // Note rows: as many as the most notes the card has shown. A Repeater given another count
    // makes every row anew, so a card the page reuses for a design with fewer notes hides the
    // rows it does not need and keeps them for the next one.
    property int noteSlots: 0
    onNotesChanged: noteSlots = Math.max(noteSlots, notes.length)

    signal open()
    signal copyPrompt()
    // The keyboard came to one of the card's buttons (Tab, not a click): the page shows the card.
    signal keyboardFocused()

    AnnotatedThumbnail {
        width: card.width
        imageURL: card.imageURL
        pins: card.pins
        available: card.available
        onOpen: card.open()
        onVisualFocusChanged: if (visualFocus) card.keyboardFocused()
    }
    Item { width: 1; height: 14 }
    // The words of the card drawn once into a picture of their own, redrawn only when something in
    // them changes (another design, a hover, a selection): drawn anew on every scrolled frame,
    // each line, dot and button costs the software renderer its own bookkeeping. The picture is
    // as big as whole pixels hold, so that it is drawn unscaled, and 3 wider than the card: the
    // picture holds nothing outside it, and the keyboard's focus ring of "Copy prompt", at the
    // right edge, is drawn 3 outside the button.
    Item {
        width: Math.ceil(card.width) + 3
        height: Math.ceil(words.implicitHeight)
        layer.enabled: true

        Column {
            id: words
            width: card.width

            Item {
                width: card.width
                height: Math.max(titles.implicitHeight, copyButton.visible ? copyButton.implicitHeight : 0)
                Column {
                    id: titles
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - (copyButton.visible ? copyButton.width + 18 : 0)
                    spacing: 2
                    T.AbstractButton {
                        id: titleButton
                        objectName: "cardTitle"
                        width: Math.min(parent.width, implicitContentWidth)
                        implicitHeight: implicitContentHeight
                        enabled: card.available
                        hoverEnabled: true
                        // The picture above opens the same design and is where the keyboard
                        // stops for it.
                        focusPolicy: Qt.NoFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: card.name
                        onClicked: card.open()
                        contentItem: Text {
                            text: card.name
                            textFormat: Text.PlainText
                            color: "#f8f8f8"
                            font: ShellFont.font(14, Font.DemiBold)
                            elide: Text.ElideRight
                        }
                    }
                    Text {
                        width: parent.width
                        text: card.subtitle
                        textFormat: Text.PlainText
                        color: "#888888"
                        font: ShellFont.font(12)
                        elide: Text.ElideRight
                    }
                }
                ShellButton {
                    id: copyButton
                    objectName: "copyPromptButton"
                    visible: card.available
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    kind: ShellButtonStyle.Secondary
                    text: card.copied ? "Copied" : "Copy prompt"
                    systemImage: card.copied ? "checkmark" : "doc.on.doc"
                    onClicked: card.copyPrompt()
                    onVisualFocusChanged: if (visualFocus) card.keyboardFocused()
                    // Made the first time the pointer comes to the button: the page has many cards
                    // and few of their buttons are ever pointed at.
                    Loader {
                        objectName: "copyPromptTooltip"
                        active: copyButton.hovered || item !== null
                        sourceComponent: ShellTooltip {
                            parent: copyButton
                            text: "Copy a prompt that points your AI tool at this design and your notes"
                            isHovered: copyButton.hovered
                        }
                    }
                }
            }
            Item { width: 1; height: 14 }
            Column {
                width: card.width
                spacing: 10
                // By count, so that a card the page reuses for another design keeps its note
                // rows and only changes what they say.
                Repeater {
                    model: Math.max(card.noteSlots, card.notes.length)
                    delegate: Row {
                        id: noteRow
                        required property int index
                        readonly property var note: card.notes[index] ?? ({number: 0, body: "", date: ""})
                        visible: index < card.notes.length
                        width: card.width
                        spacing: 10
                        Rectangle {
                            width: 20
                            height: 20
                            radius: 10
                            color: note.number > 0 ? "#4587ec" : Qt.rgba(1, 1, 1, 0.07)
                            Text {
                                visible: note.number > 0
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: note.number
                                color: "white"
                                font: ShellFont.font(10, Font.DemiBold)
                            }
                            ShellGlyph {
                                visible: note.number === 0
                                anchors.centerIn: parent
                                name: "mappin"
                                size: 9
                                weight: Font.DemiBold
                                color: "#888888"
                            }
                        }
                        // Before its text box, so that it writes once the text box is complete.
                        AnnotationNoteDocument {
                            textDocument: noteText.textDocument
                            note: noteRow.note
                            dateFont: ShellFont.font(13)
                            dateColor: "#888888"
                        }
                        TextEdit {
                            id: noteText
                            y: 1
                            width: parent.width - 30
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            color: "#d8d8d8"
                            font: ShellFont.font(13.5)
                        }
                    }
                }
            }
        }
    }
}
