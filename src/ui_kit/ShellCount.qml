import QtQuick
import Vorla.UiKit

// The small count at the trailing end of a row.
Text {
    property int value: 0

    textFormat: Text.PlainText
    text: ShellFormat.count(value)
    color: ShellPalette.mutedText
    font: ShellFont.font(11.5)
    Accessible.name: text
}
