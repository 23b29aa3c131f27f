import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit

// A thin rule between groups of a ShellMenu.
T.MenuSeparator {
    implicitWidth: 140
    implicitHeight: 9

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: parent.width - 12
            height: 1
            color: ShellPalette.white8
        }
    }
}
