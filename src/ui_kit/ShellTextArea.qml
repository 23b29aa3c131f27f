import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The kit's plain multi-line text field: like ShellTextField (13-pt text, muted placeholder,
// the Cut / Copy / Paste / Select All menu), wrapping at its width and as tall as its text.
// Return starts a new line. It draws no background and does not scroll by itself.
T.TextArea {
    id: area

    readonly property alias editMenu: editMenu

    implicitWidth: Math.max(120, placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(contentHeight, placeholder.implicitHeight) + topPadding + bottomPadding
    padding: 0
    wrapMode: TextEdit.Wrap
    color: ShellPalette.bodyText
    selectionColor: Qt.rgba(ShellPalette.accent.r, ShellPalette.accent.g, ShellPalette.accent.b, 0.5)
    selectedTextColor: ShellPalette.white
    placeholderTextColor: ShellPalette.mutedText
    font: ShellFont.font(13)
    selectByMouse: true
    persistentSelection: editMenu.opened

    Accessible.role: Accessible.EditableText
    Accessible.multiLine: true
    Accessible.name: placeholderText

    Keys.onPressed: event => editMenu.handleKey(event)

    Text {
        id: placeholder
        x: area.leftPadding
        y: area.topPadding
        width: area.width - area.leftPadding - area.rightPadding
        visible: area.text === "" && area.preeditText === ""
        textFormat: Text.PlainText
        text: area.placeholderText
        color: area.placeholderTextColor
        font: area.font
        wrapMode: Text.Wrap
    }

    ShellTextEditMenu {
        id: editMenu
    }
}
