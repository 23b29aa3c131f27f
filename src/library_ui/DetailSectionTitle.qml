import QtQuick
import Vorla.UiKit

// The title over a section of the design editor.
Text {
    color: ShellPalette.bodyText
    font: ShellFont.font(13, Font.Medium)
}
