import QtQuick
import Vorla.UiKit

// The faint rule between the blocks of a card in the design editor.
Rectangle {
    width: parent ? parent.width : 0
    height: 0.5
    color: ShellPalette.white6
}
