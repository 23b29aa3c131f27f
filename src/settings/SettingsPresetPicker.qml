import QtQuick
import Vorla.UiKit

// A menu button that picks one of `labels`; `chosen(index)` reports a pick.
Rectangle {
    id: root

    property var labels: []
    property int selectedIndex: 0
    readonly property ShellMenu menu: menu

    signal chosen(int index)

    implicitHeight: 24
    radius: 6
    color: ShellPalette.secondaryButtonFill
    activeFocusOnTab: true
    Keys.onSpacePressed: openMenu()
    Keys.onReturnPressed: openMenu()

    Accessible.role: Accessible.ComboBox
    Accessible.name: label.text

    function openMenu() {
        menu.popup(root, 0, root.height + 4)
    }

    Text {
        id: label
        x: 10
        width: parent.width - 34
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.labels[root.selectedIndex] || ""
        color: ShellPalette.white
        font: ShellFont.font(12)
        elide: Text.ElideRight
    }
    ShellGlyph {
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.down"
        size: 9
        color: ShellPalette.tertiaryText
    }
    ShellFocusRing {
        shown: root.activeFocus
        cornerRadius: root.radius
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.openMenu()
    }

    ShellMenu {
        id: menu
        objectName: "presetMenu"

        Instantiator {
            model: root.labels
            delegate: ShellMenuItem {
                required property int index
                required property string modelData
                objectName: "preset-" + index
                text: modelData
                checked: index === root.selectedIndex
                onTriggered: root.chosen(index)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
