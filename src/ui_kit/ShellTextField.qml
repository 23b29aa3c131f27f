import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The kit's plain one-line text field: 13-pt text, the placeholder in muted grey while empty,
// selection by mouse, and the Cut / Copy / Paste / Select All menu on a right click, the
// Menu key or Shift+F10. It draws no background: the page or a style around it does.
T.TextField {
    id: field

    readonly property alias editMenu: editMenu

    implicitWidth: Math.max(120, placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(contentHeight, placeholder.implicitHeight) + topPadding + bottomPadding
    padding: 0
    verticalAlignment: TextInput.AlignVCenter
    color: ShellPalette.bodyText
    selectionColor: Qt.rgba(ShellPalette.accent.r, ShellPalette.accent.g, ShellPalette.accent.b, 0.5)
    selectedTextColor: ShellPalette.white
    placeholderTextColor: ShellPalette.mutedText
    font: ShellFont.font(13)
    selectByMouse: true
    persistentSelection: editMenu.opened

    Accessible.role: Accessible.EditableText
    Accessible.name: placeholderText

    Keys.onPressed: event => editMenu.handleKey(event)

    Text {
        id: placeholder
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        verticalAlignment: field.verticalAlignment
        horizontalAlignment: field.horizontalAlignment
        visible: field.text === "" && field.preeditText === ""
        textFormat: Text.PlainText
        text: field.placeholderText
        color: field.placeholderTextColor
        font: field.font
        elide: Text.ElideRight
    }

    ShellTextEditMenu {
        id: editMenu
    }
}
