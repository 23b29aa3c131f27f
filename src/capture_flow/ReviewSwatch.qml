import QtQuick
import Vorla.UiKit

// One palette colour as a circle with a hairline outline in the separator colour.
Rectangle {
    property real side: 20

    width: side
    height: side
    radius: side / 2
    border.width: 0.5
    border.color: ShellPalette.separator
    Accessible.ignored: true
}
