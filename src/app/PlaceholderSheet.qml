import QtQuick
import Vorla.UiKit

// Stands in for a sheet whose own view has not been built yet: its title, a short note and a
// way to close it.
ShellDialog {
    id: sheet

    property string note

    Text {
        width: parent.width
        text: sheet.note
        color: ShellPalette.bodyText
        font: ShellFont.font(13)
        wrapMode: Text.Wrap
    }

    trailing: ShellButton {
        text: "Close"
        kind: ShellButtonStyle.Secondary
        onClicked: sheet.close()
    }
}
