import QtQuick
import Vorla.UiKit

// Plain text the user can select and copy (the kit's text area, read-only), wrapping at its
// width.
ShellTextArea {
    readOnly: true
    textFormat: TextEdit.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
