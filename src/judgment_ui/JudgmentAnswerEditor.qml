import QtQuick
import Vorla.UiKit
import Vorla.JudgmentUi

// The one answer editor of the workspace (answers, follow-up replies and the verdict note):
// a rounded field with its placeholder, blue-edged while it has focus, and the character
// counter from 5,501 characters on. Every change goes to the store through `editor`; the
// field is rewritten only when the store's text differs from what was typed, so typing never
// moves the caret. It takes no typing while the store is saving.
Column {
    id: root

    required property JudgmentEditorModel editor
    readonly property alias field: area

    spacing: 7

    Rectangle {
        width: root.width
        height: Math.max(root.editor.minimumHeight, area.implicitHeight + 16)
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.035)
        border.width: 1
        border.color: area.activeFocus ? Qt.rgba(ShellPalette.accent.r, ShellPalette.accent.g, ShellPalette.accent.b, 0.7)
                                       : Qt.rgba(1, 1, 1, 0.12)

        Text {
            x: 13
            y: 14
            width: parent.width - 26
            textFormat: Text.PlainText
            text: root.editor.placeholder
            color: ShellPalette.tertiaryText
            font: ShellFont.font(14)
            visible: area.length === 0
        }

        ShellTextArea {
            id: area
            objectName: "judgmentAnswerField"
            x: 8
            y: 8
            width: parent.width - 16
            font: ShellFont.font(14)
            placeholderText: ""
            readOnly: !root.editor.editable
            Accessible.name: root.editor.accessibleName
            Component.onCompleted: text = root.editor.text
            onTextChanged: {
                if (text !== root.editor.text && root.editor.edit(text))
                    text = root.editor.text
            }

            Connections {
                target: root.editor
                function onChanged() {
                    if (area.text !== root.editor.text)
                        area.text = root.editor.text
                }
            }
        }
    }

    Text {
        objectName: "judgmentAnswerCounter"
        anchors.right: parent.right
        textFormat: Text.PlainText
        text: root.editor.counterText
        visible: text.length > 0
        color: ShellPalette.secondaryText
        font: ShellFont.font(11)
    }
}
