import QtQuick
import Vorla.UiKit

// The title above a box of settings rows.
Text {
    color: ShellPalette.bodyText
    font: ShellFont.font(13, Font.Medium)
    wrapMode: Text.Wrap
}
