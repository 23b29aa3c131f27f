import QtQuick
import Vorla.UiKit

// The one-line text field of a sheet: 13-pt text in #d8d8d8, 10 in from each side, at least
// 32 high, on a faint rounded fill with the sheet field border (accent while focused).
ShellTextField {
    id: field

    implicitHeight: Math.max(32, contentHeight + topPadding + bottomPadding)
    leftPadding: 10
    rightPadding: 10
    color: ShellPalette.bodyText
    font: ShellFont.font(13)

    background: Rectangle {
        radius: 8
        color: ShellPalette.white5

        SheetFieldBorder {
            focused: field.activeFocus
        }
    }
}
