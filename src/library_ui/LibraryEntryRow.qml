import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// The frame of a row in the All Saves list: 10 of padding on every side and, while
// selected, the accent at 12 % behind it.
T.AbstractButton {
    id: frame

    property bool isSelected: false
    default property alias row: holder.data

    padding: 10
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.ListItem
    Accessible.selectable: true
    Accessible.selected: isSelected

    background: Rectangle {
        radius: 8
        color: frame.isSelected ? Qt.rgba(ShellPalette.accent.r, ShellPalette.accent.g, ShellPalette.accent.b, 0.12)
                                : "transparent"
    }
    contentItem: Item {
        id: holder
    }
}
