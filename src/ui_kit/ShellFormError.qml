import QtQuick
import Vorla.UiKit

// An inline error text under a form, at most 320 wide.
Text {
    property string message

    textFormat: Text.PlainText
    text: message
    width: Math.min(implicitWidth, 320)
    color: ShellPalette.coral
    font: ShellFont.font(12)
    wrapMode: Text.Wrap
    Accessible.role: Accessible.AlertMessage
}
