import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The scroll indicator of the library's grids and lists: a thin light bar while there is
// more to scroll.
T.ScrollBar {
    id: bar

    implicitWidth: 10
    padding: 2
    minimumSize: 0.05
    visible: size < 1
    policy: T.ScrollBar.AsNeeded

    contentItem: Rectangle {
        implicitWidth: 6
        radius: 3
        color: ShellPalette.white
        opacity: bar.pressed ? 0.45 : bar.hovered || bar.active ? 0.3 : 0.18
    }
}
